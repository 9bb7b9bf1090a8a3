#!/usr/bin/env bash
# pbrain-kivirivi under an independent tournament manager, when one is there: a few short
# games against itself, free rule without a match limit and exactly five with one. Every game
# must end in a five or a draw, never in a fault, and the brain must answer nothing but moves.
# Usage: manager_games.sh MANAGER BRAIN [MATCH_SECONDS [TURN_SECONDS]] (exits 77, skipped,
# without the manager)
# The match clock is 3 s and the turn 0.3 s unless given: the sanitizers' slower start and
# search, on a busy machine, can use up short ones, which tells nothing about the brain's time
# keeping.
set -euo pipefail
manager=$1
brain=$2
match=${3:-3}
turn=${4:-0.3}
[ -x "$manager" ] || { echo "no manager at $manager: skipped"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

play() {  # rule, board, time control (match/turn seconds)
  "$manager" -engine name=first cmd="$brain" tc="$3" -engine name=second cmd="$brain" tc="$3" \
    -rule "$1" -boardsize "$2" -games 2 -repeat -log >"rule$1.out" 2>&1 || fail "the manager: $(cat "rule$1.out")"
  [ "$(grep -c 'Finished game' "rule$1.out")" = 2 ] || fail "not every game finished: $(cat "rule$1.out")"
  grep 'Finished game' "rule$1.out" | grep -viE 'five connection|draw' && fail "a game ended in a fault"
  grep -E -- '-> (ERROR|UNKNOWN)' ./*.log && fail "the brain answered with an error"
  grep -q -- '<- INFO time_left' ./*.log || fail "the manager sent no time_left"
  rm -f ./*.log
}
play 0 15 "0/$turn"
play 1 20 "$match/$turn"
echo "two games of each rule, all ended by a five or a draw"
