#!/usr/bin/env bash
# Plays the real kivirivi in its window on the default data: the prompt, the menu, a
# practice game won with five crosses placed by quick clicks and the keyboard, the result and F7.
# Usage: play_in_window.sh KIVIRIVI DATA_DIR. Needs DISPLAY (Xvfb), xdotool, ImageMagick.
set -euo pipefail
game=$(realpath "$1")
data=$(realpath "$2")
work=$(mktemp -d)
pid=
shots=${KR_SCREENSHOTS:-}  # a folder to keep the screenshots in, when set
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$shots" ] && cp "$work"/*.png "$shots"/; rm -rf "$work"' EXIT
cp "$data"/* "$work"/
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

# The colour of table entry INDEX of a PCX file, as the window shows it (6-bit levels
# widened to 8 bits).
table_colour() {
  local size
  size=$(stat -c %s "$1")
  od -An -tu1 -v -j $((size - 768 + 3 * $2)) -N3 "$1" |
    awk '{ for (i = 1; i <= 3; ++i) { v = int($i / 4); printf "%d ", v * 4 + int(v / 16) } }'
}

shoot() { import -window "$window" "$1"; }

# The window pixel in the middle of game pixel (X, Y): 3 wide, 3.6 tall at 960 x 720.
window_pixel() {
  local wx=$((3 * $2 + 1)) wy
  wy=$(awk -v y="$3" 'BEGIN { printf "%d", (y + 0.5) * 3.6 }')
  convert "$1" -crop "1x1+$wx+$wy" -depth 8 txt:- | tail -1 |
    sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/'
}

near() {  # near "r g b" "r g b": within a small tolerance on every channel
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, p); split(b, q)
    for (i = 1; i <= 3; ++i) { d = p[i] - q[i]; if (d < -12 || d > 12) exit 1 } }'
}

# shows_index SHOT X Y PICTURE FIRST [LAST]: game pixel (X, Y) shows one of the entries
# FIRST..LAST of the picture's colour table.
shows_index() {
  local shown last=${6:-$5} i
  shown=$(window_pixel "$1" "$2" "$3")
  for ((i = $5; i <= last; ++i)); do
    near "$shown" "$(table_colour "$4" "$i")" && return 0
  done
  return 1
}

# wait_for_index NAME X Y PICTURE FIRST [LAST]: screenshots until the pixel shows it; the
# last one stays as NAME.png. Slow builds (sanitizers) take their time.
wait_for_index() {
  local name=$1
  shift
  for _ in $(seq 150); do
    shoot "$name.png"
    shows_index "$name.png" "$@" && return 0
    sleep 0.1
  done
  fail "$name.png: pixel ($1, $2) is ($(window_pixel "$name.png" "$1" "$2")), not colour $4..${5:-$4}"
}

keys() {  # each key, and a short pause so the game takes them in turn
  for k in "$@"; do xdotool key "$k"; sleep 0.12; done
}

wait_for_line() {
  for _ in $(seq 100); do grep -q "$1" out.txt && return 0; sleep 0.1; done
  fail "no line \"$1\" on standard output"
}

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$game" >out.txt 2>err.txt &
pid=$!
window=$(timeout 10 xdotool search --sync --name '^Kivirivi$' | head -1) || true
[ -n "$window" ] || fail "no window: $(cat err.txt)"
wait_for_line "Kaikki OK. Paina mitä tahansa nappia aloittaaksesi pelin."

keys space
# The menu is up when the preview box has its inner and outer frames.
wait_for_index menu 2 150 KIVI.PCX 218
wait_for_index menu 1 150 KIVI.PCX 223

keys F2
xdotool type --delay 120 Ville
keys Return F1 F2  # a practice game: the first five wins
# Play begins with the cursor frame on column 26, row 16 (its corner in colour 70).
wait_for_index play 157 95 tausta.dat 70

# Crosses along row 16 from column 26, noughts under them: each mark is waited for.
# The fifth cross is spent at once, in player 1's shades.
cross() { wait_for_index "cross-$1" $((6 * $1 + 4)) 98 tausta.dat 144 158; }
nought() { wait_for_index "nought-$1" $((6 * $1 + 4)) 102 tausta.dat 98; }
# The first two marks by quick clicks (press and release at once), one of each button.
xdotool click 1
cross 26
keys Down
xdotool click 3
nought 26
keys Up Right Return
cross 27
for col in 27 28 29; do
  keys Down Return
  nought $col
  keys Up Right Return
  cross $((col + 1))
done
# The five is spent: a pixel that no cross lights now has player 1's shades.
for col in 26 27 28 29 30; do
  wait_for_index result $((6 * col + 4)) 96 tausta.dat 144 158
done

loudest=$(od -An -td2 -v audio.raw |
  awk '{ for (i = 1; i <= NF; ++i) { a = $i < 0 ? -$i : $i; if (a > m) m = a } } END { print m + 0 }')
[ "$loudest" -gt 1000 ] || fail "the music written to audio.raw is silent"

keys Return  # the result, then back to the menu
wait_for_index menu-again 2 150 KIVI.PCX 218
keys F7
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
set +e
wait "$pid"
code=$?
set -e
pid=
[ "$code" -eq 0 ] || fail "exit code $code: $(cat err.txt)"
[ "$(tail -1 out.txt)" = "Kiitos pelaamisesta!" ] || fail "no goodbye: $(tail -1 out.txt)"
echo "played a practice game to its end; screenshots and exit code as expected"
