#!/usr/bin/env bash
# Configures and builds into build/ (or the folder in KR_BUILD); extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KR_BUILD:-build}
extra=()
[ "${CI:-}" = "true" ] && extra+=(-DKR_WERROR=ON)
cmake -S . -B "$build" -G Ninja "${extra[@]}" "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
