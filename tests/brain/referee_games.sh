#!/usr/bin/env bash
# pbrain-kivirivi under the project's own referee (the arena), as a program on pipes with the
# lines real managers send: against the engine of the arena's own process in practice and
# point games on the game's board, and against itself on a square board.
# Usage: referee_games.sh ARENA BRAIN [GRACE_MS]
# GRACE_MS, the time beside the turn before a move is late, is longer under the sanitizers,
# whose slowness on a busy machine would otherwise be what the games measure.
set -euo pipefail
arena=$1
brain=$2
grace=${3:-200}
fail() { echo "FAIL: $*" >&2; exit 1; }

# Every game played to its end, none lost to a late, missing or illegal move.
check() {
  local out=$1 rows=$2 games=$3
  [ "$(grep -c '^| ' <<<"$out")" = $((rows + 1)) ] || fail "not every table row: $out"
  grep -q 'illegal, late or missing' <<<"$out" && fail "a move was not played: $out"
  grep '^| [a-z]' <<<"$out" | grep -v '^| against' | while IFS='|' read -r _ _ _ n _; do
    [ "$n" -eq "$games" ] || fail "a row played $n games, not $games: $out"
  done
}
out=$("$arena" --engine "$brain" --against engine1 --games 2 --turn-ms 150 --grace-ms "$grace")
check "$out" 2 2
out=$("$arena" --engine "$brain" --against "$brain" --games 2 --turn-ms 150 --grace-ms "$grace" --goal practice --board 20)
check "$out" 1 2
echo "$out"
