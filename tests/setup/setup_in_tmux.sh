#!/usr/bin/env bash
# setup on a real terminal (a tmux pane): single keys are read without echo, names with the
# terminal's own line editing, and the terminal is put back as it was on every way out.
# Usage: setup_in_tmux.sh path/to/setup
set -euo pipefail
setup=$(realpath "$1")
work=$(mktemp -d)
socket="kr-setup-$$"
export LANG=C.UTF-8

tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen:" >&2
  tm capture-pane -p -t "$session" >&2 || true
  exit 1
}

# One 256-byte record: the length byte, the text, zeros.
record() {
  printf "\\x$(printf %02x ${#1})%s" "$1"
  head -c $((255 - ${#1})) /dev/zero
}
config() {
  for text in "$@"; do record "$text"; done
}

screen() { tm capture-pane -p -t "$session"; }
wait_for() {
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never saw: $1"
}
expect_line() {
  screen | grep -qxF -- "$1" || fail "no line: $1"
}
# Runs setup in a fresh pane; the shell (which outlives a Ctrl+C) then reports its exit code
# and whether the terminal's settings are what they were before.
start() {
  session=$1
  tm new-session -d -s "$session" -x 100 -y 50 -c "$work" \
    "trap : INT; before=\$(stty -g); '$setup'; code=\$?; echo; echo EXIT=\$code; [ \"\$(stty -g)\" = \"\$before\" ] && echo RESTORED; sleep 600"
}

old=(2 m1.mod m2.mod m3.mod m4.mod m5.mod p1.pcx p2.pcx p3.pcx)
config "${old[@]}" >"$work/kr2.cfg"
for n in 1 2 3 4 5; do echo x >"$work/a$n.mod"; done

# A whole run: ignored keys, a name edited with Backspace, a wrong name asked again.
start run
wait_for "2. Ei ääniä"
tm send-keys -t run x 3 Enter
sleep 0.3
tm send-keys -t run 1
wait_for "Soundblaster valittu"
expect_line "? 1"
tm send-keys -t run q
sleep 0.3
tm send-keys -t run k
wait_for "Module 1 :"
expect_line "? k"
tm send-keys -t run a1.moX BSpace d Enter
wait_for "Module 2 :"
expect_line "Module 1 : a1.mod"
tm send-keys -t run nope Enter
wait_for "Ei löydy"
tm send-keys -t run a2.mod Enter
wait_for "Module 3 :"
for n in 3 4 5; do
  tm send-keys -t run "a$n.mod" Enter
  sleep 0.2
done
wait_for "Haluatko muuttaa taustakuvien listaa? (K/E)"
tm send-keys -t run E
wait_for "EXIT="
expect_line "EXIT=0"
expect_line "RESTORED"
expect_line "? E"
cmp "$work/kr2.cfg" <(config 1 a1.mod a2.mod a3.mod a4.mod a5.mod p1.pcx p2.pcx p3.pcx) ||
  fail "kr2.cfg is not what was typed"

# Ctrl+C at a key prompt: the terminal is put back, the file untouched.
cp "$work/kr2.cfg" "$work/before.cfg"
start interrupted
wait_for "2. Ei ääniä"
tm send-keys -t interrupted C-c
wait_for "EXIT="
expect_line "EXIT=130"
expect_line "RESTORED"
cmp "$work/kr2.cfg" "$work/before.cfg" || fail "kr2.cfg changed"

# Ctrl+D at a name prompt is the end of input: an error exit, nothing written.
start ended
wait_for "2. Ei ääniä"
tm send-keys -t ended 1 K
wait_for "Module 1 :"
tm send-keys -t ended C-d
wait_for "EXIT="
expect_line "EXIT=2"
expect_line "RESTORED"
cmp "$work/kr2.cfg" "$work/before.cfg" || fail "kr2.cfg changed"

# Ctrl+Z under a job-control shell: the shell gets its own settings back while setup is
# stopped, and after fg keys are again read without echo.
session=stopped
tm new-session -d -s "$session" -x 100 -y 50 -c "$work" "bash --norc --noprofile -i"
tm send-keys -t stopped "stty -g > tty.before; '$setup'" Enter
wait_for "2. Ei ääniä"
tm send-keys -t stopped C-z
wait_for "Stopped"
tm send-keys -t stopped "cmp tty.before <(stty -g) && echo SAME-WHILE-STOPPED" Enter
wait_for "SAME-WHILE-STOPPED"
tm send-keys -t stopped fg Enter
sleep 0.3
tm send-keys -t stopped q
sleep 0.3
tm send-keys -t stopped 2
wait_for "Ei ääniä - valittu"
expect_line "2"  # the prompt was before the stop; the q is not echoed
tm send-keys -t stopped E
wait_for "? E"
tm send-keys -t stopped "cmp tty.before <(stty -g) && echo SAME-AFTER" Enter
wait_for "SAME-AFTER"

echo "setup behaves on a real terminal"
