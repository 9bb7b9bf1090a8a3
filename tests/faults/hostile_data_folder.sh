#!/usr/bin/env bash
# The real game on a hostile data folder: a FIFO, a directory or a device where a data file
# should be is not found at the start-up check (and never keeps the game waiting in open()),
# and a huge kr2.cfg or mouse.crs is read only as far as its records.
# Usage: hostile_data_folder.sh KIVIRIVI DATA_DIR (DISPLAY set, as under xvfb-run)
set -uo pipefail
game=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export KIVIRIVI_NO_EXIT_WAIT=1

# Puts the hostile kind of file in place of the named one.
make_hostile() {
  rm -f "$1"
  case $2 in
    fifo) mkfifo "$1" ;;
    directory) mkdir "$1" ;;
    device) ln -s /dev/zero "$1" ;;
  esac
}

# file, kind, the report line that must end the start-up, exit code 1
while read -r file kind line; do
  case_dir="$work/$file-$kind"
  cp -r "$data" "$case_dir"
  make_hostile "$case_dir/$file" "$kind"
  (cd "$case_dir" && timeout -k 5 20 "$game" </dev/null >out 2>err)
  code=$?
  [ "$code" -eq 1 ] || fail "$file as $kind: exit code $code, expected 1 (stderr: $(cat "$case_dir/err"))"
  tail -n 1 "$case_dir/out" | grep -qxF "$line" ||
    fail "$file as $kind: the report does not end with '$line': $(tail -n 2 "$case_dir/out")"
done <<'EOF'
kr2.cfg fifo Luetaan asetukset...Asetustiedostoa kr2.cfg ei löytynyt
kr2.cfg directory Luetaan asetukset...Asetustiedostoa kr2.cfg ei löytynyt
kr2.cfg device Luetaan asetukset...Asetustiedostoa kr2.cfg ei löytynyt
mouse.crs fifo Luetaan mouse.crs...Ei löytynyt
mouse.crs device Luetaan mouse.crs...Ei löytynyt
KIVI.PCX fifo Etsitään KIVI.PCX...Ei löytynyt
KIVI.PCX device Etsitään KIVI.PCX...Ei löytynyt
MARSSI.MOD fifo Etsitään MARSSI.MOD...Ei löytynyt
MARSSI.MOD directory Etsitään MARSSI.MOD...Ei löytynyt
EOF

# A 1.5 GB file (all hole after the part the game needs): the start-up reaches its prompt
# without reading it whole.
for file in kr2.cfg mouse.crs; do
  case_dir="$work/$file-huge"
  cp -r "$data" "$case_dir"
  truncate -s 1500M "$case_dir/$file"
  (cd "$case_dir" && exec "$game" </dev/null >out 2>err) &
  pid=$!
  for _ in $(seq 100); do grep -q "Kaikki OK" "$case_dir/out" 2>/dev/null && break; sleep 0.1; done
  grep -q "Kaikki OK" "$case_dir/out" || fail "huge $file: no start-up prompt: $(cat "$case_dir/err")"
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  [ -n "$peak" ] && [ "$peak" -lt 400000 ] || fail "huge $file: memory peak ${peak:-unknown} kB"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
done

echo "$failures failed"
[ "$failures" -eq 0 ]
