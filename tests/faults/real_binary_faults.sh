#!/usr/bin/env bash
# The real game without a display, without an audio device, and in a read-only data folder.
# Usage: real_binary_faults.sh KIVIRIVI DATA_DIR (DISPLAY set, as under xvfb-run)
set -uo pipefail
game=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Waits until the file holds the text, at most 10 s.
wait_for() {
  for _ in $(seq 100); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}

# 1. No display: one line on standard error, exit code 2.
cp -r "$data" "$work/nodisplay"
(cd "$work/nodisplay" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 KIVIRIVI_NO_EXIT_WAIT=1 \
  "$game" </dev/null >"$work/out1" 2>"$work/err1")
code=$?
[ "$code" -eq 2 ] || fail "no display: exit code $code, expected 2"
[ "$(wc -l <"$work/err1")" -eq 1 ] || fail "no display: expected one error line, got: $(cat "$work/err1")"
grep -q "display" "$work/err1" || fail "no display: the line does not say what failed: $(cat "$work/err1")"

# 2. No audio device, in a read-only folder: the game runs silent from the prompt to the
# menu and out again, and writes nothing.
cp -r "$data" "$work/readonly"
chmod -R a-w "$work/readonly"
listing() { (cd "$work/readonly" && find . -printf '%p %s %T@ %m\n' | sort && sha256sum ./*); }
before=$(listing)
(cd "$work/readonly" && SDL_AUDIODRIVER=no-such-driver exec "$game" >"$work/out2" 2>"$work/err2") &
pid=$!
wait_for "$work/out2" "Kaikki OK" || fail "silent: no start-up prompt"
sleep 0.5
xdotool key Return
sleep 2.5  # the menu fades in
xdotool key F7
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid"
code=$?
pid=
[ "$code" -eq 0 ] || fail "silent: exit code $code, expected 0 (stderr: $(cat "$work/err2"))"
grep -q "Audio output: none" "$work/out2" || fail "silent: the report does not say the music is silent"
tail -n 1 "$work/out2" | grep -q "Kiitos pelaamisesta!" || fail "silent: no goodbye"
after=$(listing)
[ "$before" = "$after" ] || fail "read-only folder: the game changed its data folder"
chmod -R u+w "$work"

echo "$failures failed"
[ "$failures" -eq 0 ]
