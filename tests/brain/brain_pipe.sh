#!/usr/bin/env bash
# pbrain-kivirivi through a pipe, as a tournament manager runs it: a short game on the
# game's board, the error answers, and END ending the program. Usage: brain_pipe.sh BRAIN
set -euo pipefail
brain=$1
coproc BRAIN { "$brain"; }
pid=$BRAIN_PID  # bash forgets it once the program has ended
declare -A taken

fail() { echo "FAIL: $*" >&2; exit 1; }
send() { printf '%s\r\n' "$1" >&"${BRAIN[1]}"; }
# The next answer, within the five seconds a manager would wait at most here.
answer() {
  local line
  IFS= read -r -t 5 line <&"${BRAIN[0]}" || fail "no answer to: $1"
  printf '%s' "${line%$'\r'}"
}
expect() {
  send "$1"
  local got
  got=$(answer "$1")
  [[ $got =~ $2 ]] || fail "'$1' answered '$got', expected /$2/"
}
# A move of the brain: x,y on the 33 x 24 board, on a cell nobody has taken.
expect_move() {
  send "$1"
  local got
  got=$(answer "$1")
  [[ $got =~ ^([0-9]+),([0-9]+)$ ]] || fail "'$1' answered '$got', expected a move"
  local x=${BASH_REMATCH[1]} y=${BASH_REMATCH[2]}
  ((x < 33 && y < 24)) || fail "move $got is off the board"
  [[ -z ${taken[$x,$y]:-} ]] || fail "move $got is on a taken cell"
  taken[$x,$y]=brain
}

expect "ABOUT" '^name="kivirivi"'
expect "RECTSTART 33,24" '^OK$'
# What real managers send before moves; none of it is answered, so the next answer is the move.
for info in "timeout_turn 1000" "timeout_match 0" "time_left 2147483647" "max_memory 1073741824" \
  "max_memory 0" "game_type 1" "rule 0" "folder /tmp" "time_left 99999999999" "evaluate 3,4" \
  "timeout_match -5" "rule fast" "kivirivi_score 3" ""; do
  send "INFO $info"
done
expect_move "BEGIN"
for x in 2 4 6 8 10; do
  for y in 1 3 5; do
    [[ -z ${taken[$x,$y]:-} ]] && break 2
  done
done
taken[$x,$y]=manager
expect_move "TURN $x,$y"
expect "TURN $x,$y" '^ERROR '
expect "TURN 33,0" '^ERROR '
expect "TURN 1" '^ERROR '
expect "HELLO" '^UNKNOWN '
expect "DONE" '^ERROR '
# The point rule, a whole position as the game sends it before each move.
taken=()
send "INFO rule 1024"
send "INFO kivirivi_points 5"
send "INFO kivirivi_score 1,0"
send "BOARD"
for line in "0,0,3" "1,0,3" "2,0,3" "3,0,3" "4,0,3" "10,10,1" "11,10,2"; do
  send "$line"
  IFS=, read -r bx by _ <<<"$line"
  taken[$bx,$by]=board
done
expect_move "DONE"
send "END"
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "END did not end the program"
wait "$pid" || fail "the program ended with code $?"

# A refused rule is refused at START, and leaves no game to play in.
coproc BRAIN { "$brain"; }
send "INFO rule 4"
expect "START 15" '^ERROR rule 4 '
expect "BEGIN" '^ERROR no START yet'
send "END"

# A manager gone away: the failed write ends the program with an error, not a signal.
code=0
printf 'ABOUT\nEND\n' | "$brain" >/dev/full 2>/dev/null || code=$?
((code == 1)) || fail "a failed write ended with code $code"
echo "pbrain-kivirivi answered every line"
