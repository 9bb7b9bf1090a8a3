#!/usr/bin/env bash
# Sets everything up, builds the game and its default data, and starts it in the data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# A first set-up for playing builds no tests; a build folder that scripts/test.sh set up keeps them.
options=()
[ -f build/CMakeCache.txt ] || options=(-DBUILD_TESTING=OFF)
scripts/build.sh "${options[@]}"
cd build/data
exec ../kivirivi
