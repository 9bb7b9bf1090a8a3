#!/usr/bin/env bash
# Measures strength 3 against another engine, 1 s a move, first five (freestyle), every opening
# with both colours: on 20 x 20 under an independent tournament manager with the openings of
# scripts/openings.txt, and on the game's 33 x 24 in the project's arena; then the strength
# ladder (3 against 2, 2 against 1) in the arena.
# Not part of the test run: it takes some 15 minutes. With KR_RECORDS set to a folder, the games
# against the other engine are kept there as SGF (pela20.sgf, pela33.sgf), e.g. for fit_leaf.
#   scripts/strength.sh [games (default 40)] [engines folder (default ../shared/engines)]
set -euo pipefail
cd "$(dirname "$0")/.."
games=${1:-40}
engines=${2:-../shared/engines}
build=${KR_BUILD:-build}
KR_TARGETS="pbrain-kivirivi arena" KR_BUILD=$build scripts/build.sh -DCMAKE_BUILD_TYPE=Release
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
records=${KR_RECORDS:-$out}
mkdir -p "$records"
if [ -x "$engines/manager/c-gomoku-cli" ] && [ -x "$engines/pela/pbrain-pela" ]; then
  "$engines/manager/c-gomoku-cli" \
    -engine name=kivirivi cmd="$PWD/$build/pbrain-kivirivi" tc=0/1 \
    -engine name=pela cmd="$engines/pela/pbrain-pela" tc=0/1 \
    -rule 0 -boardsize 20 -games "$games" -repeat -concurrency 2 \
    -openings file="$PWD/scripts/openings.txt" type=offset order=sequential \
    -sgf "$records/pela20.sgf" > "$out/pela.txt" &
  "$build/tools/arena/arena" --engine "$build/pbrain-kivirivi" --board 33x24 --goal practice \
    --against "$engines/pela/pbrain-pela" --turn-ms 1000 --games "$games" --seed 2 \
    --record "$records/pela33.sgf" > "$out/pela33.txt" &
fi
"$build/tools/arena/arena" --games "$games" --strength 3 --against engine2 --goal practice > "$out/32.txt" &
"$build/tools/arena/arena" --games "$games" --strength 2 --against engine1 --goal practice > "$out/21.txt" &
wait
if [ -f "$out/pela.txt" ]; then
  grep -a "Score of" "$out/pela.txt" | tail -1
  cat "$out/pela33.txt"
fi
head -2 "$out/32.txt"
tail -n +3 "$out/32.txt"
tail -n +3 "$out/21.txt"
