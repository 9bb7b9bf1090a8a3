#!/usr/bin/env bash
# Builds, then measures kivirivi side by side with the presenting floor and DOSBox under
# one Xvfb (bench/side_by_side.py) and prints the table. Extra arguments go to the script.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --dev dosbox
build=${KR_BUILD:-build}
KR_BUILD=$build KR_TARGETS="kivirivi data present_floor frame_probe" scripts/build.sh
exec python3 bench/side_by_side.py --build "$build" "$@"
