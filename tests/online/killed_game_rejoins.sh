#!/usr/bin/env bash
# The real kivirivi joins a native player's match (online_peer, a server on the loopback),
# is killed with SIGKILL after two noughts, and started again with the same --join: it
# rebuilds the game, plays on, and the match ends on both sides.
# Usage: killed_game_rejoins.sh KIVIRIVI ONLINE_PEER DATA_DIR. Needs DISPLAY (Xvfb), xdotool.
set -euo pipefail
game=$(realpath "$1")
peer_program=$(realpath "$2")
data=$(realpath "$3")
work=$(mktemp -d)
peer= pid=
trap 'kill $pid $peer 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$data"
export SDL_AUDIODRIVER=dummy KIVIRIVI_NO_EXIT_WAIT=1

fail() { echo "FAIL: $*" >&2; echo "native player: $(tr '\n' ' ' < "$work/peer")" >&2; exit 1; }
count() { grep -c "^$1" "$work/peer" || true; }
wait_for() {  # wait_for WHAT PATTERN [COUNT]
  for _ in $(seq 200); do
    [ "$(count "$2")" -ge "${3:-1}" ] && return 0
    sleep 0.1
  done
  fail "no $1"
}

"$peer_program" > "$work/peer" &
peer=$!
wait_for "room" "ROOM "
read -r _ address code < <(grep "^ROOM " "$work/peer")
join="$code@127.0.0.1:${address##*:}"

start_game() {
  "$game" --join "$join" > "$work/game.out" 2>&1 &
  pid=$!
  window=$(xdotool search --sync --pid "$pid" | head -1)
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool key --window "$window" Return  # the start-up report's key; no menu
}

# A nought right of the frame's cell after each cross; Enter waits for the cross to be down.
nought() {
  wait_for "cross $1" "MOVED 1 " "$1"
  xdotool key --window "$window" Right
  for _ in $(seq 20); do
    [ "$(count "MOVED 2 ")" -ge "$1" ] && return 0
    xdotool key --window "$window" Return
    sleep 0.5
  done
  fail "nought $1 not placed"
}

start_game
nought 1
nought 2
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
wait_for "drop" "AWAY 2"

start_game
wait_for "return" "BACK 2"
sleep 2  # the play screen zooms in; keys before it went to the wait for the match
xdotool key --window "$window" Down  # the frame off the noughts put back
nought 3
nought 4
wait_for "the fifth cross" "MOVED 1 " 5
sleep 1.5
xdotool key --window "$window" x  # ends the result on both sides
wait_for "the relayed key" "KEY 2 120"
wait_for "the end of the match" "OVER"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the game ended with $status: $(cat "$work/game.out")"
[ "$(grep '^MOVED 2 ' "$work/peer" | sort -u | wc -l)" -eq 4 ] || fail "four noughts in four cells"
echo "ok: killed, rejoined, the match ended on both sides"
