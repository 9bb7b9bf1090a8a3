#!/usr/bin/env bash
# Builds, then plays MATCHES simultaneous matches on loopback through PROCESSES kivirivi-server
# processes (default 1), each with a bench process of its own, and prints each one's figures.
# A process holds two descriptors a match; where the hard limit is low (ulimit -Hn), more
# processes carry the load. Usage: scripts/server-bench.sh MATCHES [PROCESSES] [bench options]
set -euo pipefail
cd "$(dirname "$0")/.."
matches=${1:?usage: scripts/server-bench.sh MATCHES [PROCESSES] [bench options]}
processes=${2:-1}
shift $(( $# >= 2 ? 2 : 1 ))
build=${KR_BUILD:-build}
KR_BUILD=$build KR_TARGETS="server_bench kivirivi-server" scripts/build.sh
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for ((i = 0; i < processes; ++i)); do
  "$build/bench/server/server_bench" --matches $((matches / processes)) "$@" >"$out/$i.txt" 2>&1 &
done
status=0
wait || status=$?
for ((i = 0; i < processes; ++i)); do
  echo "== server process $((i + 1)) of $processes"
  sort "$out/$i.txt" | uniq -c | sed 's/^ *1 //'
done
exit $status
