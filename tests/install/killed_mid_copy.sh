#!/usr/bin/env bash
# The per-user folder while the game fills it: SIGKILL at random moments of the copy, and
# two games started together. The folder is always absent or complete, and a start after a
# kill completes it. Usage: killed_mid_copy.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
source "$(dirname "$0")/session.sh"

DESTDIR=$work/stage cmake --install "$build" --prefix /usr >/dev/null
game=$work/stage/usr/games/kivirivi
installed=$work/stage/usr/share/games/kivirivi
# Many more files make the copy long enough to be caught in the middle.
for i in $(seq 300); do head -c 20000 /dev/urandom >"$installed/EXTRA$i.MOD"; done
mkdir "$work/empty"
cd "$work/empty"

# Without a display the game makes the folder, then stops at the display: code 2.
start() { env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$game" >/dev/null 2>&1; }
# The game itself in the background, so that $! is the game's own pid and a kill reaches it,
# not a subshell that would leave the game copying on.
start_game_in_background() {
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$game" >/dev/null 2>&1 &
}
# Whether a copy in progress is left beside the folder (no grep on a pipe: see pipefail).
has_partial() { compgen -G "$XDG_DATA_HOME/.*.partial" >/dev/null; }
now_us() { echo $(($(date +%s%N) / 1000)); }

begin=$(now_us)
start || true
copy_us=$(($(now_us) - begin))
same_files "$installed" "$user_folder" || fail "the first copy is not complete"

absent=0 complete=0 partial=0
for i in $(seq 40); do
  rm -rf "$XDG_DATA_HOME"
  start_game_in_background
  victim=$!
  sleep "$(awk -v us="$copy_us" -v r="$RANDOM" 'BEGIN { printf "%.6f", us * 1.2e-6 * r / 32768 }')"
  kill -9 "$victim" 2>/dev/null || true
  wait "$victim" 2>/dev/null || true
  if [ ! -e "$user_folder" ]; then
    absent=$((absent + 1))
  elif same_files "$installed" "$user_folder"; then
    complete=$((complete + 1))
  else
    fail "kill $i left a half-filled folder: $(ls "$user_folder" | wc -l) files"
  fi
  has_partial && partial=$((partial + 1))
  start || true
  same_files "$installed" "$user_folder" || fail "the start after kill $i did not complete it"
  ! has_partial || fail "the start after kill $i left a partial copy"
done
echo "copy ${copy_us} us; 40 kills: $absent absent, $complete complete, $partial partial copies cleared"
[ "$partial" -gt 0 ] || fail "no kill came in the middle of a copy"

# Two games at once: one folder, complete, and no partial copy left.
rm -rf "$XDG_DATA_HOME"
start_game_in_background
first=$!
start || true
wait "$first" || true
same_files "$installed" "$user_folder" || fail "two games at once: the folder is not complete"
! has_partial || fail "two games at once left a partial copy"
echo "two games at once made one complete folder"
