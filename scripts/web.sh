#!/usr/bin/env bash
# Builds the browser version into build-web/site/: installs what is missing (Debian's
# emscripten and its Node helpers, chromium for the tests), builds libxmp from Debian's own
# source package for WebAssembly, generates the default data with the native makedata and
# packs it into the page. With --serve, then serves the site on localhost, compressed as a
# static host sends it; with --test, runs the page's tests in headless Chromium.
#   scripts/web.sh [--serve [port] | --test]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
xmp_version=4.5.0
xmp_debian_version=4.5.0-2


scripts/install-deps.sh emscripten node-acorn chromium dpkg-dev
# A machine may have Node and npm from elsewhere, which Debian's npm package would clash with.
command -v npm >/dev/null || scripts/install-deps.sh npm
# Emscripten's optimiser needs Debian's acorn, which a Node not from Debian does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# apt-get source through a configuration of its own under build-web/apt: the system's own
# mirrors and keys as source lists, so that /etc stays as it is.
apt_source() {
  local dir=$out/apt f
  rm -rf "$dir" && mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial" "$dir/parts"
  : >"$dir/sources.list"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$dir/parts/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >>"$dir/sources.list"
  done
  local options=(-o "Dir::Etc::SourceList=$dir/sources.list" -o "Dir::Etc::SourceParts=$dir/parts"
    -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache=$dir/cache" -o "Debug::NoLocking=1"
    -o "APT::Sandbox::User=$(id -un)")
  apt-get "${options[@]}" update -qq
  apt-get "${options[@]}" source -qq "$@" >/dev/null
}

build_libxmp() {
  local lib=$out/libxmp-$xmp_version
  [ -f "$lib/install/lib/libxmp.a" ] && return
  rm -rf "$lib" && mkdir -p "$lib/src" && cd "$lib/src"
  apt_source "libxmp=$xmp_debian_version"
  cd libxmp-$xmp_version
  emconfigure ./configure -q --disable-shared --enable-static --host=wasm32 \
    --prefix="$lib/install" CFLAGS="-O2" >/dev/null
  emmake make -s -j4 >/dev/null
  emmake make -s install >/dev/null
  cd "$root"
}

build_native_data() {
  # A first set-up builds no tests; a build folder that scripts/test.sh set up keeps them.
  local options=() targets="makedata data desktop-icons"
  [ -f build/CMakeCache.txt ] || options=(-DBUILD_TESTING=OFF)
  # online_peer: the native player of the page's online test.
  if [ "${1:-}" = "--test" ]; then
    options=(-DBUILD_TESTING=ON)
    targets+=" online_peer"
  fi
  KR_TARGETS="$targets" scripts/build.sh "${options[@]}"
}

# The project's own web preset: the game's libraries with the browser's backend, into
# build-web/site.
build_site() {
  cmake --preset web -DKR_XMP_PREFIX="$out/libxmp-$xmp_version/install" \
    -DKR_DATA_DIR="$root/build/data" -DKR_ICON_DIR="$root/build/icons" >/dev/null
  cmake --build --preset web --parallel 4
}

build_libxmp
build_native_data "${1:-}"
build_site
echo "Site: $out/site"

if [ "${1:-}" = "--test" ]; then
  cd tests/web
  [ -d node_modules/puppeteer-core ] && [ -d node_modules/axe-core ] ||
    npm ci --no-audit --no-fund --loglevel=error
  exec node --test
fi

if [ "${1:-}" = "--serve" ]; then
  exec python3 scripts/serve-site.py "$out/site" "${2:-8080}"
fi
