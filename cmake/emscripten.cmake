# The browser build's toolchain: Emscripten's own, from an emsdk ($EMSDK) or else from
# Debian's emscripten package.
#   cmake --preset web    (or -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake)
set(emsdk_toolchain "$ENV{EMSDK}/upstream/emscripten/cmake/Modules/Platform/Emscripten.cmake")
set(debian_toolchain /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(DEFINED ENV{EMSDK} AND EXISTS "${emsdk_toolchain}")
  include("${emsdk_toolchain}")
elseif(EXISTS "${debian_toolchain}")
  include("${debian_toolchain}")
  # Debian's Emscripten runs its optimiser under Node with acorn, which Debian keeps outside
  # Node's own path.
  set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
else()
  message(FATAL_ERROR "No Emscripten: install Debian's emscripten package or set EMSDK")
endif()
