# Shared by the install tests (sourced): a scratch folder, a fresh player's home, and one
# session of a game in its window under Xvfb.
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

export HOME=$work/home XDG_DATA_HOME=$work/home/data
user_folder=$XDG_DATA_HOME/kivirivi
mkdir -p "$HOME"

wait_for_line() {  # wait_for_line FILE TEXT
  for _ in $(seq 150); do grep -qF -- "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  fail "no line \"$2\" in $1: $(cat "$1")"
}

# play_session GAME NAME: starts the game in the working directory, waits for the start-up
# report, goes on to the menu, sees it drawn, and leaves with F7; NAME.out and NAME.err
# in the scratch folder keep what it wrote.
play_session() {
  local out=$work/$2.out code window
  SDL_AUDIODRIVER=dummy "$1" >"$out" 2>"$work/$2.err" &
  pid=$!
  window=$(timeout 20 xdotool search --sync --name '^Kivirivi$' | head -1) || true
  [ -n "$window" ] || fail "$2: no window: $(cat "$work/$2.err")"
  wait_for_line "$out" "Kaikki OK. Paina mitä tahansa nappia aloittaaksesi pelin."
  xdotool key Return
  # The menu picture fades in: most of the window is no longer black.
  for _ in $(seq 150); do
    import -window "$window" "$work/$2.png"
    [ "$(convert "$work/$2.png" -colorspace Gray -format '%[fx:mean > 0.1]' info:)" = 1 ] && break
    sleep 0.1
  done
  [ "$(convert "$work/$2.png" -colorspace Gray -format '%[fx:mean > 0.1]' info:)" = 1 ] ||
    fail "$2: the menu did not appear"
  sleep 0.5
  xdotool key F7
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  set +e
  wait "$pid"
  code=$?
  set -e
  pid=
  [ "$code" -eq 0 ] || fail "$2: exit code $code: $(cat "$work/$2.err")"
  [ "$(tail -1 "$out")" = "Kiitos pelaamisesta!" ] || fail "$2: no goodbye: $(tail -1 "$out")"
}

# same_files A B: the two folders hold the same files with the same contents.
same_files() { diff -r "$1" "$2" >/dev/null; }
