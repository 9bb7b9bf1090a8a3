#!/usr/bin/env bash
# The real programs when their surroundings misbehave: no display or one that refuses, closed
# standard streams and pipes, ending signals, a display server that goes away, names with
# control bytes; and the exit screen that keeps the reason of a failed start in view.
# Usage: hostile_environment.sh KIVIRIVI SETUP DATA_DIR CLOSE_WINDOW (DISPLAY set, as under
# xvfb-run; CLOSE_WINDOW asks a window to close as a window manager would)
set -uo pipefail
game=$(realpath "$1")
setup=$(realpath "$2")
data=$(realpath "$3")
close_window=$(realpath "$4")
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
# Under the sanitizers standard error must still hold the program's own line alone.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# ---- data folders ------------------------------------------------------------------------
folder() { rm -rf "$work/$1"; cp -r "$data" "$work/$1"; echo "$work/$1"; }
# A name full of terminal controls: a title change, a bell, a newline.
hostile=$'VE\x1b]0;owned\x07SI\n.PCX'
shown='VE\x1b]0;owned\x07SI\n.PCX'
# Record 6 of kr2.cfg, the first picture: a length byte and the name.
name_first_picture() {
  printf "\\x$(printf %02x ${#hostile})%s" "$hostile" |
    dd of="$1/kr2.cfg" bs=1 seek=1536 conv=notrunc status=none
}
missing=$(folder missing) && rm "$missing/VESI.PCX"
short=$(folder short) && head -c 10 "$data/mouse.crs" >"$short/mouse.crs"
unknown=$(folder unknown) && name_first_picture "$unknown"
# The name exists but is no picture: the menu, which shows it, cannot read it.
broken=$(folder broken) && name_first_picture "$broken" && head -c 10 "$data/KIVI.PCX" >"$broken/$hostile"

# ---- running ------------------------------------------------------------------------------
export game setup
# run CASE DIR COMMAND: the bash command in DIR (with $game and $setup), killed if it hangs;
# its output in CASE.out and CASE.err, its exit code in $code and its time in $ms.
run() {
  local start
  start=$(date +%s%N)
  (cd "$2" && exec timeout -s KILL 20 bash -c "$3" >"$work/$1.out" 2>"$work/$1.err")
  code=$?
  ms=$((($(date +%s%N) - start) / 1000000))
}
# expect CASE CODE [LINE]: the exit code, and standard error exactly one line matching the
# regular expression LINE, or nothing at all without it.
expect() {
  local err="$work/$1.err"
  [ "$code" -eq "$2" ] || fail "$1: exit code $code, expected $2 (stderr: $(head -c 300 "$err"))"
  if [ -z "${3:-}" ]; then
    [ ! -s "$err" ] || fail "$1: unexpected standard error: $(head -c 300 "$err")"
  else
    [ "$(wc -l <"$err")" -eq 1 ] || fail "$1: expected one line on standard error, got: $(cat -A "$err")"
    grep -qE "$3" "$err" || fail "$1: the line does not match \"$3\": $(cat -A "$err")"
  fi
}
wait_for() {  # FILE TEXT: at most 10 s
  for _ in $(seq 100); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
wait_gone() {  # PID: at most 10 s, then killed; the exit code in $code
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$1" 2>/dev/null
  wait "$1"
  code=$?
}
start() {  # CASE DIR [VAR=VALUE...]: the game in the background, its pid in $pid
  local name=$1 dir=$2
  shift 2
  (cd "$dir" && exec env "$@" "$game" >"$work/$name.out" 2>"$work/$name.err") &
  pid=$!
}

# ---- no display -----------------------------------------------------------------------------
# A private X server that wants its cookie, so that a client without it is refused.
cookie="$work/cookie"
xauth -q -f "$cookie" add :0 . "$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')" 2>/dev/null
start_server() {
  exec {fd}>"$work/displayfd"
  Xvfb -displayfd "$fd" -auth "$cookie" -nolisten tcp -screen 0 1024x768x24 2>/dev/null &
  server=$!
  exec {fd}>&-
  wait_for "$work/displayfd" '[0-9]' || fail "no private X server"
  private=":$(tail -1 "$work/displayfd")"
  xauth -q -f "$cookie" add "$private" . "$(xauth -f "$cookie" list | head -1 | awk '{ print $3 }')"
}
start_server

# Without a display the game says so at once, on one line, and writes no report.
export KIVIRIVI_NO_EXIT_WAIT=1
while read -r name vars; do
  run "$name" "$missing" "exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER $vars \"\$game\""
  expect "$name" 2 '^kivirivi: no display: [^ ]'
  # At once, not after a wait for a display; a loaded machine under the sanitizers takes over
  # a second just to start the program, so the bound is loose.
  [ "$ms" -lt 5000 ] || fail "$name: took $ms ms, not at once"
  # The data folder is named before the display opens; nothing of the report follows.
  ! grep -qv '^Data folder: ' "$work/$name.out" ||
    fail "$name: a report without a display: $(head -3 "$work/$name.out")"
done <<EOF
unset
x11_named    SDL_VIDEODRIVER=x11
refused      DISPLAY=$private XAUTHORITY=/dev/null
refused_x11  DISPLAY=$private XAUTHORITY=/dev/null SDL_VIDEODRIVER=x11
no_server    DISPLAY=:$((${private#:} + 1000))
EOF

# ---- data folders that cannot be used: the line says what is wrong -------------------------
mkdir -p "$work/empty" "$work/linked"
ln -s "$work/gone" "$work/linked/kivirivi"
: >"$work/afile"
while read -r name vars line; do
  run "$name" "$work/empty" "exec env -u XDG_DATA_HOME ${vars//,/ } \"\$game\""
  expect "$name" 2 "$line"
  [ ! -e "$work/gone" ] || fail "$name: the link's target was made"
done <<EOF
relative_home  HOME=home             ^kivirivi: no kr2.cfg here, and no per-user data folder: XDG_DATA_HOME is not set and HOME is a relative path \(home\)$
relative_both  XDG_DATA_HOME=d,HOME=h ^kivirivi: no kr2.cfg here, and no per-user data folder: XDG_DATA_HOME is a relative path \(d\) and HOME is a relative path \(h\)$
dangling_link  XDG_DATA_HOME=$work/linked ^kivirivi: $work/linked/kivirivi: a symbolic link to $work/gone, which does not exist$
under_a_file   XDG_DATA_HOME=$work/afile/data ^kivirivi: $work/afile/data/kivirivi: Not a directory$
EOF

# A driver the user names counts, even one that nobody sees: the report, then a signal ends it.
start offscreen "$data" SDL_VIDEODRIVER=offscreen
wait_for "$work/offscreen.out" "Kaikki OK" || fail "offscreen: no start-up prompt"
kill -TERM "$pid"
wait_gone "$pid"
expect offscreen 143

# ---- ending signals: 128 + the number, at the prompt and in the menu -----------------------
on_private() { DISPLAY="$private" XAUTHORITY="$cookie" "$@"; }
while read -r signal number keys; do
  start "signal_$signal" "$data" DISPLAY="$private" XAUTHORITY="$cookie" SDL_AUDIODRIVER=dummy
  wait_for "$work/signal_$signal.out" "Kaikki OK" || fail "SIG$signal: no start-up prompt"
  for key in $keys; do sleep 0.3; on_private xdotool key "$key"; done
  sleep 1
  kill -"$signal" "$pid"
  wait_gone "$pid"
  expect "signal_$signal" $((128 + number))
done <<EOF
TERM 15
INT   2 Return
HUP   1 Return
EOF

# ---- the display server goes away: at the prompt, in the menu, in play -------------------------
while read -r where keys; do
  start "lost_$where" "$data" DISPLAY="$private" XAUTHORITY="$cookie" SDL_AUDIODRIVER=dummy
  wait_for "$work/lost_$where.out" "Kaikki OK" || fail "lost in $where: no start-up prompt"
  for key in $keys; do sleep 0.3; on_private xdotool key "$key"; done
  sleep 2.5
  kill "$server"
  wait "$server" 2>/dev/null
  server=
  wait_gone "$pid"
  expect "lost_$where" 2 '^kivirivi: display lost: '
  start_server
done <<EOF
prompt
menu Return
play Return F1 F2
EOF

# ---- standard streams closed at the start, or a pipe that nobody reads ---------------------------
# A start-up check fails (exit 1) or the pointer file is too short (exit 2): either way the
# program ends as it should, it neither hangs nor dies of SIGPIPE. KIVIRIVI_NO_EXIT_WAIT is
# set: without it these windows would wait for a key, and the hang guard would kill them.
# From here on the window is the shared display's.
while read -r name dir expected command; do
  run "$name" "${!dir}" "$command"
  expect "$name" "$expected"
done <<'EOF'
stdout_closed   missing 1 exec "$game" >&-
streams_closed  missing 1 exec "$game" <&- >&- 2>&-
stdout_broken   missing 1 (sleep 0.3; exec "$game") | true; exit ${PIPESTATUS[0]}
stderr_closed   short   2 exec "$game" 2>&-
stderr_broken   short   2 (sleep 0.3; exec "$game" 2>&1 >/dev/null) | true; exit ${PIPESTATUS[0]}
setup_closed    missing 0 printf 2E | exec "$setup" >&-
EOF

# A reader that leaves after three lines: the copy stops, the game plays on, and F7's goodbye
# ends it at once with code 0.
unset KIVIRIVI_NO_EXIT_WAIT
(cd "$data" && "$game" 2>"$work/head.err" | head -n 3 >"$work/head.out"
 echo "${PIPESTATUS[0]}" >"$work/head.code") &
runner=$!
wait_for "$work/head.out" "." || fail "head: no report"
sleep 0.8
xdotool key Return
sleep 2.5  # the menu fades in
xdotool key F7
wait_gone "$runner"
code=$(cat "$work/head.code" 2>/dev/null || echo 255)
expect head 0

# The option does what the variable does: a failed check closes the window at once.
run no_exit_wait "$missing" 'exec "$game" --no-exit-wait'
expect no_exit_wait 1
[ "$ms" -lt 5000 ] || fail "no_exit_wait: the window waited $ms ms"

# ---- names with control bytes: shown, never obeyed -----------------------------------------------
raw=$'[\x01-\x08\x0b-\x1f\x7f]'  # any control byte but the tab and the line end
run unknown "$unknown" 'KIVIRIVI_NO_EXIT_WAIT=1 exec "$game"'
expect unknown 1
grep -qF "Etsitään $shown...Ei löytynyt" "$work/unknown.out" ||
  fail "unknown: the report does not show the name escaped: $(cat -A "$work/unknown.out" | tail -2)"
LC_ALL=C grep -q "$raw" "$work/unknown.out" && fail "unknown: raw control bytes on standard output"

listing=$(folder listing) && : >"$listing/"$'\x1b[2J\x1b]0;x\x07.MOD'
run setup_listing "$listing" 'printf 1K | exec "$setup"'
expect setup_listing 2 '^setup: '
grep -qF '\x1b[2J\x1b]0;x\x07.MOD' "$work/setup_listing.out" ||
  fail "setup: the listing does not show the name escaped: $(cat -A "$work/setup_listing.out" | tail -3)"
LC_ALL=C grep -q "$raw" "$work/setup_listing.out" && fail "setup: raw control bytes on standard output"

# ---- the exit screen ---------------------------------------------------------------------------
# Light red pixels in the window (the error line written into the text screen), and light
# grey ones (the report, where the files were looked for, how to close it) in the last shot.
red_pixels() {
  timeout 10 import -window "$1" "$work/shot.png" && colour_pixels '#FF5555'
}
colour_pixels() {
  convert "$work/shot.png" -fuzz 10% -fill white -opaque "$1" -fill black +opaque white \
    -format '%[fx:int(mean*w*h)]' info:
}
unmade=$work/empty
# A failed check, a short file read in text mode, a picture the menu cannot read (the
# graphics screen gives way to the text screen) and a data folder that cannot be made (before
# any report): each window stays until a key, a click or closing it, while standard error
# already has its line.
while read -r name keys red ending vars line; do
  [ "$vars" = - ] && vars=
  start "$name" "${!name}" ${vars//WORK/$work}
  window=$(timeout 10 xdotool search --sync --name '^Kivirivi$' | head -1)
  [ "$keys" = - ] || for key in $keys; do sleep 0.5; xdotool key "$key"; done
  sleep 2
  kill -0 "$pid" 2>/dev/null || fail "$name: the window closed without waiting"
  [ "$line" = - ] && line=
  [ "$(wc -l <"$work/$name.err")" -eq "$([ -n "$line" ] && echo 1 || echo 0)" ] ||
    fail "$name: standard error while waiting: $(cat -A "$work/$name.err")"
  shown_red=$(red_pixels "$window")
  if [ "$red" = yes ]; then
    [ "${shown_red:-0}" -gt 200 ] || fail "$name: no error line in the window ($shown_red red pixels)"
  else
    [ "${shown_red:-1}" -eq 0 ] || fail "$name: $shown_red red pixels in the window"
  fi
  shown_grey=$(colour_pixels '#AAAAAA')
  [ "${shown_grey:-0}" -gt 400 ] || fail "$name: no folder and no way to close it named ($shown_grey grey pixels)"
  case $ending in
    key) xdotool key space ;;
    click) xdotool mousemove --window "$window" 100 100 click 1 ;;
    close) "$close_window" "$window" ;;
  esac
  wait_gone "$pid"
  expect "$name" "$([ "$name" = missing ] && echo 1 || echo 2)" "$line"
done <<'EOF'
missing  -      no  close -                            -
short    -      yes click -                            ^kivirivi: mouse\.crs: file too short$
broken   Return yes key   -                            ^kivirivi: VE\\x1b\]0;owned\\x07SI\\n\.PCX: file too short$
unmade   -      yes key   XDG_DATA_HOME=WORK/afile/data ^kivirivi: .*/afile/data/kivirivi: Not a directory$
EOF

echo "$failures failed"
[ "$failures" -eq 0 ]
