#!/usr/bin/env bash
# setup killed with SIGKILL at random moments while it rewrites kr2.cfg: the file is always
# either the old one or the new one, never a mix.
# Usage: setup_killed_while_writing.sh SETUP DATA_DIR
set -uo pipefail
setup=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$data/kr2.cfg" "$work/old.cfg"
# A long tail makes the write take long enough to be caught in the middle.
head -c 8000000 /dev/urandom >>"$work/old.cfg"

# The answers: no sound, pictures unchanged.
printf '2E' >"$work/answers"
mkdir "$work/run"
cd "$work/run"

# The new file: sound switched to "2", everything else kept.
cp "$work/old.cfg" kr2.cfg
"$setup" <"$work/answers" >/dev/null 2>&1 || { echo "FAIL: setup did not finish"; exit 1; }
cp kr2.cfg "$work/new.cfg"
cmp -s "$work/old.cfg" "$work/new.cfg" && { echo "FAIL: setup changed nothing"; exit 1; }

old=0 new=0
for i in $(seq 60); do
  cp "$work/old.cfg" kr2.cfg
  "$setup" <"$work/answers" >/dev/null 2>&1 &
  pid=$!
  sleep "0.0$((RANDOM % 40))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if cmp -s kr2.cfg "$work/old.cfg"; then
    old=$((old + 1))
  elif cmp -s kr2.cfg "$work/new.cfg"; then
    new=$((new + 1))
  else
    echo "FAIL: after kill $i kr2.cfg is neither the old nor the new file"
    exit 1
  fi
done
echo "kr2.cfg after 60 kills: $old times the old file, $new times the new one"
echo "0 failed"
