#!/usr/bin/env bash
# The installed game as a new player meets it: installed into a staging folder (DESTDIR),
# started from an empty folder with a fresh home under Xvfb, then again, then changed with
# kivirivi-setup run from elsewhere; and the installed desktop files and manual pages.
# Usage: installed_game.sh BUILD_DIR APP_ID (DISPLAY set, as under xvfb-run)
set -euo pipefail
build=$(realpath "$1")
app_id=$2
source "$(dirname "$0")/session.sh"

DESTDIR=$work/stage cmake --install "$build" --prefix /usr >/dev/null
root=$work/stage/usr
for file in games/kivirivi games/kivirivi-setup games/pbrain-kivirivi share/games/kivirivi/kr2.cfg \
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
  share/man/man6/kivirivi.6.gz share/man/man6/kivirivi-setup.6.gz \
  share/man/man6/pbrain-kivirivi.6.gz share/doc/kivirivi/copyright; do
  [ -f "$root/$file" ] || fail "not installed: $file"
done
# The engine answers under its own name and under the link of its earlier one.
for brain in pbrain-kivirivi kivirivi-brain; do
  printf 'ABOUT\nEND\n' | "$root/games/$brain" | grep -q '^name="kivirivi"' || fail "$brain"
done

desktop-file-validate "$root/share/applications/$app_id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/share/metainfo/$app_id.metainfo.xml" >"$work/appstream" ||
  fail "AppStream: $(cat "$work/appstream")"
for page in kivirivi kivirivi-setup pbrain-kivirivi; do
  MANWIDTH=80 man --warnings -l "$root/share/man/man6/$page.6.gz" \
    >"$work/$page.txt" 2>"$work/$page.warnings"
  [ ! -s "$work/$page.warnings" ] || fail "$page.6: $(cat "$work/$page.warnings")"
  grep -q "EXIT STATUS" "$work/$page.txt" || fail "$page.6 renders without its exit status"
done

# Each icon is its size, and the large ones are a small drawing widened by whole pixels: 64 to
# 256 the 32 one's, 48 one of 24 (no installed size) drawn for it.
icon() { echo "$root/share/icons/hicolor/$1x$1/apps/kivirivi.png"; }
for size in 16 32 48 64 128 256; do
  [ "$(identify -format %wx%h "$(icon $size)")" = "${size}x$size" ] || fail "icon $size: wrong size"
done
same_pixels() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
for pair in 64:32 128:32 256:32 48:24; do
  big=${pair%:*} small=${pair#*:}
  if [ -e "$(icon "$small")" ]; then
    convert "$(icon "$big")" -sample "${small}x$small" "$work/sampled.png"
    same_pixels "$work/sampled.png" "$(icon "$small")" || fail "icon $big is not icon $small widened"
  fi
  # Averaged down and widened again, an icon of whole blocks stays as it is.
  convert "$(icon "$big")" -scale "${small}x$small" -scale "${big}x$big" "$work/blocky.png"
  same_pixels "$work/blocky.png" "$(icon "$big")" || fail "icon $big has blurred pixels"
done

# The first start makes the per-user folder from the installed data.
mkdir "$work/empty"
cd "$work/empty"
play_session "$root/games/kivirivi" first
[ "$(head -1 "$work/first.out")" = "Data folder: $user_folder" ] ||
  fail "first start: the folder is not named first: $(head -1 "$work/first.out")"
same_files "$root/share/games/kivirivi" "$user_folder" || fail "the per-user folder is not a copy"
[ "$(stat -c %a "$user_folder")" = 700 ] || fail "the per-user folder is not mode 0700"
[ "$(stat -c %a "$user_folder"/* | sort -u)" = 644 ] || fail "the copied files are not mode 0644"
[ -z "$(ls -A "$work/empty")" ] || fail "the game wrote into the folder it was started in"

# The second start uses the same folder as it is.
echo mine >"$user_folder/notes.txt"
folder_id=$(stat -c %i "$user_folder")
play_session "$root/games/kivirivi" second
[ "$(head -1 "$work/second.out")" = "Data folder: $user_folder" ] || fail "second start: other folder"
[ "$(stat -c %i "$user_folder")" = "$folder_id" ] && [ -f "$user_folder/notes.txt" ] ||
  fail "second start: the per-user folder was made again"

# Setup from elsewhere: a picture of one's own in place of the first; the game reports it.
cp "$user_folder/KIVI.PCX" "$user_folder/OMA.PCX"
mkdir "$work/elsewhere"
cd "$work/elsewhere"
printf '1EKOMA.PCX\nVESI.PCX\nPUU.PCX\n' | "$root/games/kivirivi-setup" >"$work/setup.out" 2>&1 ||
  fail "kivirivi-setup: $(cat "$work/setup.out")"
[ "$(head -1 "$work/setup.out")" = "Data folder: $user_folder" ] || fail "setup used another folder"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "setup wrote into the folder it was started in"
play_session "$root/games/kivirivi" after-setup
grep -qF "OMA.PCX" "$work/after-setup.out" || fail "the game does not report the new picture"
grep -qF "KIVI.PCX" "$work/after-setup.out" && fail "the game still reports the old picture"

# --data names a folder; a working directory with kr2.cfg in any letter case comes first.
cp -r "$root/share/games/kivirivi" "$work/chosen"
cp -r "$root/share/games/kivirivi" "$work/dos"
mv "$work/dos/kr2.cfg" "$work/dos/KR2.CFG"
cp "$user_folder/kr2.cfg" "$work/user.cfg"
printf '2E' | "$root/games/kivirivi-setup" --data "$work/chosen" >"$work/chosen.out" 2>&1 ||
  fail "setup --data: $(cat "$work/chosen.out")"
[ "$(head -1 "$work/chosen.out")" = "Data folder: $work/chosen" ] || fail "--data: another folder"
cmp -s "$work/chosen/kr2.cfg" "$work/dos/KR2.CFG" && fail "--data: kr2.cfg there is unchanged"
(cd "$work/dos" && printf '2E' | "$root/games/kivirivi-setup" --data="$work/chosen" >"$work/dos.out")
grep -q "Data folder" "$work/dos.out" && fail "a DOS-style folder was not used as it is"
cmp -s "$work/dos/KR2.CFG" "$work/chosen/kr2.cfg" || fail "KR2.CFG here is not what setup wrote"
cmp -s "$user_folder/kr2.cfg" "$work/user.cfg" || fail "the per-user kr2.cfg was changed"

# A per-user folder the player made before the first start, holding only a module of their
# own, is given the default data it lacks and keeps the module.
rm -rf "$user_folder"
mkdir -p "$user_folder"
echo "own music" >"$user_folder/OMA.MOD"
cd "$work/elsewhere"
play_session "$root/games/kivirivi" made-by-player
for file in "$root/share/games/kivirivi"/*; do
  cmp -s "$file" "$user_folder/$(basename "$file")" || fail "made by the player: $(basename "$file") not filled in"
done
[ "$(cat "$user_folder/OMA.MOD")" = "own music" ] || fail "made by the player: the own module changed"
[ "$(ls -A "$user_folder" | wc -l)" = "$(($(ls "$root/share/games/kivirivi" | wc -l) + 1))" ] ||
  fail "made by the player: other entries left: $(ls -A "$user_folder")"

# The options.
"$root/games/kivirivi" --version >"$work/version" || fail "--version"
grep -qx "kivirivi [0-9.]*" "$work/version" || fail "--version prints $(cat "$work/version")"
# Into a file first: a grep -q that leaves early would end the writer with a broken pipe.
"$root/games/kivirivi" --help >"$work/help"
grep -q -- "--data DIR" "$work/help" || fail "--help"
set +e
"$root/games/kivirivi-setup" --frobnicate >"$work/bad.out" 2>"$work/bad.err"
code=$?
set -e
[ "$code" = 2 ] && [ "$(cat "$work/bad.err")" = "kivirivi-setup: unknown option: --frobnicate" ] ||
  fail "unknown option: exit $code, $(cat "$work/bad.err")"
echo "installed, started twice from an empty folder, set up from elsewhere: all as expected"
