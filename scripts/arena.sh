#!/usr/bin/env bash
# Measures the computer opponent: builds the arena and plays strength 3 (or the strength given)
# against each reference player and the weaker strengths, practice games and point games to 5,
# each opening with either side. One process per opponent, four at a time; then prints the tables.
# Not part of the test run: it takes a few minutes.
#   scripts/arena.sh [games per row (default 100)] [strength (default 3)]
set -euo pipefail
cd "$(dirname "$0")/.."
games=${1:-100}
strength=${2:-3}
build=${KR_BUILD:-build}
KR_BUILD=$build KR_TARGETS=arena scripts/build.sh
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%s\n' random greedy threat engine1 engine2 |
  xargs -P 4 -I{} sh -c "'$build/tools/arena/arena' --games $games --strength $strength --against {} > '$out/{}.txt'"
head -2 "$out/random.txt"
for name in random greedy threat engine1 engine2; do tail -n +3 "$out/$name.txt"; done
