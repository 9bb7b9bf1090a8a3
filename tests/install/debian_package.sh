#!/usr/bin/env bash
# The Debian package: made with cpack, checked with lintian, its files unpacked with
# dpkg -x into a scratch folder (never installed here) and the game started from there.
# Usage: debian_package.sh BUILD_DIR VERSION (DISPLAY set, as under xvfb-run)
set -euo pipefail
build=$(realpath "$1")
version=$2
source "$(dirname "$0")/session.sh"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
deb=$work/package/kivirivi_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/package")"

# Every error and warning fails; the informational tags are listed in the README.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$work/lintian.log")"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libxmp4 libc6; do
  [[ $depends == *"$library ("* ]] || fail "Depends lacks $library: $depends"
done
# Listed once: grep -q ends its pipe early, which pipefail counts against dpkg-deb.
contents=$(dpkg-deb -c "$deb")
grep -q ' ./usr/share/man/man6/kivirivi-setup.6.gz$' <<<"$contents" ||
  fail "the manual pages are not compressed"
# The online play server comes with its unit, which nothing enables.
grep -q ' ./usr/lib/systemd/system/kivirivi-server.service$' <<<"$contents" ||
  fail "no systemd unit for kivirivi-server"
dpkg-deb -e "$deb" "$work/control"
[ ! -e "$work/control/postinst" ] || fail "a postinst, which may enable the server"

dpkg -x "$deb" "$work/root"
"$work/root/usr/games/kivirivi-server" --version | grep -q "^kivirivi-server $version (protocol" ||
  fail "the unpacked kivirivi-server does not run"
mkdir "$work/empty"
cd "$work/empty"
play_session "$work/root/usr/games/kivirivi" unpacked
[ "$(head -1 "$work/unpacked.out")" = "Data folder: $user_folder" ] || fail "another folder"
same_files "$work/root/usr/share/games/kivirivi" "$user_folder" ||
  fail "the per-user folder is not a copy of the unpacked data"
echo "$(basename "$deb"): lintian clean, Depends: $depends; the unpacked game runs"
