#!/usr/bin/env bash
# Plays the real kivirivi in its window on the default data: the prompt, the menu, a
# practice game won with five crosses placed from the keyboard, the result and F7.
# Usage: play_in_window.sh KIVIRIVI DATA_DIR. Needs DISPLAY (Xvfb), xdotool, ImageMagick.
set -euo pipefail
game=$1
data=$2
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

# expect_index SHOT X Y PICTURE FIRST [LAST]: game pixel (X, Y) shows one of the entries
# FIRST..LAST of the picture's colour table.
expect_index() {
  local shown last=${6:-$5} i
  shown=$(window_pixel "$1" "$2" "$3")
  for ((i = $5; i <= last; ++i)); do
    near "$shown" "$(table_colour "$4" "$i")" && return 0
  done
  fail "$1: pixel ($2, $3) is ($shown), not colour $5..$last"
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
window=$(timeout 10 xdotool search --sync --name '^Kivirivi$' | head -1)
wait_for_line "Kaikki OK. Paina mitä tahansa nappia aloittaaksesi pelin."

keys space
sleep 3  # the menu fades in
shoot menu.png
# The preview's inner and outer frame, and the first picture shrunk into the box.
expect_index menu.png 2 150 KIVI.PCX 218
expect_index menu.png 1 150 KIVI.PCX 223
expect_index menu.png 94 130 KIVI.PCX 223

keys F2
xdotool type --delay 120 Ville
keys Return F1 F2  # a practice game: the first five wins
sleep 3            # the play screen zooms in
shoot play.png

# Crosses along row 16 from column 26, noughts under them, five crosses in all.
keys Return Down Return
for _ in 1 2 3; do keys Up Right Return Down Return; done
keys Up Right Return
sleep 1
shoot result.png
for col in 26 27 28 29 30; do
  expect_index result.png $((6 * col + 4)) 98 tausta.dat 144 158  # spent by player 1
done
loudest=$(od -An -td2 -v audio.raw |
  awk '{ for (i = 1; i <= NF; ++i) { a = $i < 0 ? -$i : $i; if (a > m) m = a } } END { print m + 0 }')
[ "$loudest" -gt 1000 ] || fail "the music written to audio.raw is silent"

keys Return
sleep 4  # the play screen zooms out and the menu fades in again
shoot menu-again.png
expect_index menu-again.png 2 150 KIVI.PCX 218
keys F7
set +e
wait "$pid"
code=$?
set -e
pid=
[ "$code" -eq 0 ] || fail "exit code $code: $(cat err.txt)"
[ "$(tail -1 out.txt)" = "Kiitos pelaamisesta!" ] || fail "no goodbye: $(tail -1 out.txt)"
echo "played a practice game to its end; screenshots and exit code as expected"
