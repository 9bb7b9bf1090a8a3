#!/usr/bin/env bash
# Configures and builds into build/ (or the folder in KR_BUILD), all targets or those in
# KR_TARGETS; extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KR_BUILD:-build}
extra=()
[ "${CI:-}" = "true" ] && extra+=(-DKR_WERROR=ON)
cmake -S . -B "$build" -G Ninja "${extra[@]}" "$@" >/dev/null
targets=()
[ -n "${KR_TARGETS:-}" ] && targets=(--target ${KR_TARGETS})
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
