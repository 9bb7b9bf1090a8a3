#!/usr/bin/env bash
# Builds the browser version into build-web/site/: installs what is missing (Debian's
# emscripten and its Node helpers, chromium for the tests), builds libxmp from Debian's own
# source package for WebAssembly, generates the default data with the native makedata and
# packs it into the page. With --serve, then serves the site on localhost; with --test,
# runs the page's tests in headless Chromium.
#   scripts/web.sh [--serve [port] | --test]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
xmp_version=4.5.0
xmp_debian_version=4.5.0-2

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

scripts/install-deps.sh emscripten node-acorn chromium dpkg-dev
# A machine may have Node and npm from elsewhere, which Debian's npm package would clash with.
command -v npm >/dev/null || scripts/install-deps.sh npm
# Emscripten's optimiser needs Debian's acorn, which a Node not from Debian does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

build_libxmp() {
  local lib=$out/libxmp-$xmp_version
  [ -f "$lib/install/lib/libxmp.a" ] && return
  if ! apt-get source --print-uris "libxmp=$xmp_debian_version" >/dev/null 2>&1; then
    # apt-get source needs the source lists next to the binary ones.
    $sudo sed -i 's/^Types: deb$/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources
    $sudo apt-get update -qq
  fi
  rm -rf "$lib" && mkdir -p "$lib/src" && cd "$lib/src"
  apt-get source -qq "libxmp=$xmp_debian_version" >/dev/null
  cd libxmp-$xmp_version
  emconfigure ./configure -q --disable-shared --enable-static --host=wasm32 \
    --prefix="$lib/install" CFLAGS="-O2" >/dev/null
  emmake make -s -j4 >/dev/null
  emmake make -s install >/dev/null
  cd "$root"
}

build_native_data() {
  # online_peer: the native player of the page's online test.
  KR_TARGETS="makedata data online_peer" scripts/build.sh
}

build_site() {
  emcmake cmake -S platform/web -B "$out/obj" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKR_XMP_PREFIX="$out/libxmp-$xmp_version/install" -DKR_DATA_DIR="$root/build/data" \
    -DKR_SITE_DIR="$out/site" >/dev/null
  cmake --build "$out/obj" --parallel 4
}

build_libxmp
build_native_data
build_site
echo "Site: $out/site"

if [ "${1:-}" = "--test" ]; then
  cd tests/web
  [ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund --loglevel=error
  exec node --test
fi

if [ "${1:-}" = "--serve" ]; then
  port=${2:-8080}
  echo "Serving on http://localhost:$port/ (Ctrl+C ends)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out/site"
fi
