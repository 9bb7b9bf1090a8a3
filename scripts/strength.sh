#!/usr/bin/env bash
# Measures strength 3 against another engine under an independent tournament manager, 1 s a
# move, first five (freestyle) on 20 x 20, every opening of scripts/openings.txt with both
# colours; then the strength ladder (3 against 2, 2 against 1) in the project's arena.
# Not part of the test run: it takes some 15 minutes.
#   scripts/strength.sh [games (default 40)] [engines folder (default ../shared/engines)]
set -euo pipefail
cd "$(dirname "$0")/.."
games=${1:-40}
engines=${2:-../shared/engines}
build=${KR_BUILD:-build}
KR_TARGETS="pbrain-kivirivi arena" KR_BUILD=$build scripts/build.sh -DCMAKE_BUILD_TYPE=Release
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if [ -x "$engines/manager/c-gomoku-cli" ] && [ -x "$engines/pela/pbrain-pela" ]; then
  "$engines/manager/c-gomoku-cli" \
    -engine name=kivirivi cmd="$PWD/$build/pbrain-kivirivi" tc=0/1 \
    -engine name=pela cmd="$engines/pela/pbrain-pela" tc=0/1 \
    -rule 0 -boardsize 20 -games "$games" -repeat -concurrency 3 \
    -openings file="$PWD/scripts/openings.txt" type=offset order=sequential > "$out/pela.txt" &
fi
"$build/tools/arena/arena" --games "$games" --strength 3 --against engine2 --goal practice > "$out/32.txt" &
"$build/tools/arena/arena" --games "$games" --strength 2 --against engine1 --goal practice > "$out/21.txt" &
wait
[ -f "$out/pela.txt" ] && grep -a "Score of" "$out/pela.txt" | tail -1
head -2 "$out/32.txt"
tail -n +3 "$out/32.txt"
tail -n +3 "$out/21.txt"
