#!/usr/bin/env bash
# Measures the computer opponent: builds the arena and plays strength 3 (or the strength given)
# against each reference player and the weaker strengths, practice games and point games to 5,
# each opening with either side. One process per opponent, four at a time; then prints the tables.
# With a PROGRAM, pbrain-kivirivi plays it instead, both as programs over the line protocol at
# KR_TURN_MS a move (default 1000), first five, on 20 x 20 and on the game's 33 x 24.
# Not part of the test run: it takes a few minutes.
#   scripts/arena.sh [games per row (default 100)] [strength (default 3)] [PROGRAM]
set -euo pipefail
cd "$(dirname "$0")/.."
games=${1:-100}
strength=${2:-3}
build=${KR_BUILD:-build}
if [ -n "${3:-}" ]; then
  KR_BUILD=$build KR_TARGETS="arena pbrain-kivirivi" scripts/build.sh
  program=$(realpath "$3")
  for board in 20x20 33x24; do
    "$build/tools/arena/arena" --engine "$build/pbrain-kivirivi" --against "$program" --games "$games" \
      --goal practice --board "$board" --turn-ms "${KR_TURN_MS:-1000}"
  done
  exit 0
fi
KR_BUILD=$build KR_TARGETS=arena scripts/build.sh
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%s\n' random greedy threat engine1 engine2 |
  xargs -P 4 -I{} sh -c "'$build/tools/arena/arena' --games $games --strength $strength --against {} > '$out/{}.txt'"
head -2 "$out/random.txt"
for name in random greedy threat engine1 engine2; do tail -n +3 "$out/$name.txt"; done
