#!/usr/bin/env bash
# Everything the project claims, measured: the whole test command (as CI runs it), then each
# fuzz target for ten minutes, the soak of a million passes, valgrind on scripted matches,
# the real game for ten minutes under random input, and the side-by-side performance table.
set -euo pipefail
cd "$(dirname "$0")/.."
KR_FUZZ_SECONDS=${KR_FUZZ_SECONDS:-600} scripts/test.sh

echo "== soak"
build/tests/soak/soak 1000000

echo "== valgrind on whole scripted matches"
(cd build/tests/match && valgrind -q --error-exitcode=1 --leak-check=full \
  --errors-for-leak-kinds=definite,indirect ./match_games_tests)

echo "== the real game for ten minutes"
scripts/install-deps.sh --dev dosbox
KR_TARGETS="kivirivi data frame_probe present_floor" scripts/build.sh
python3 bench/long_run.py --build build --minutes "${KR_LONG_RUN_MINUTES:-10}"

echo "== side by side"
python3 bench/side_by_side.py --build build
