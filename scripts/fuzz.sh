#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them side by side for SECONDS each
# (default 15), starting from the committed corpus (fuzz/corpus/) with the format's
# dictionary (fuzz/dict/), and prints each target's executions, rate and corpus size.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
#   KR_FUZZ_RUNS=N          stop each target after N executions instead (SECONDS still bounds it)
#   KR_BRAIN_STRENGTH=1..3  the brain's starting strength (default 1)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(pcx_fuzzer config_fuzzer pointer_file_fuzzer module_fuzzer monkey_fuzzer
  brain_fuzzer message_fuzzer)

CC=clang CXX=clang++ KR_BUILD=build-fuzz KR_TARGETS="${targets[*]}" scripts/build.sh \
  -DKR_FUZZ=ON -DKR_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo

# The longest input worth trying: a picture whose runs fill the plane, a module of a few
# patterns and samples; the others stay at libFuzzer's own choice.
max_len() {
  case $1 in
    pcx_fuzzer) echo 8192 ;;
    module_fuzzer) echo 16384 ;;
    *) echo 0 ;;
  esac
}

# Absolute paths: the targets change their working directory.
out=$PWD/build-fuzz
mkdir -p "$out/findings"
pids=()
for target in "${targets[@]}"; do
  name=${target%_fuzzer}
  corpus=$out/corpus/$target
  mkdir -p "$corpus"
  cp -n "fuzz/corpus/$name"/* "$corpus"/
  flags=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=30 -close_fd_mask=2 -print_final_stats=1
    -artifact_prefix="$out/findings/$target-")
  [ "$(max_len "$target")" = 0 ] || flags+=(-max_len="$(max_len "$target")")
  [ ! -f "fuzz/dict/$name.dict" ] || flags+=(-dict="$PWD/fuzz/dict/$name.dict")
  [ -z "${KR_FUZZ_RUNS:-}" ] || flags+=(-runs="$KR_FUZZ_RUNS")
  [ "$target" != brain_fuzzer ] || flags+=(--strength="${KR_BRAIN_STRENGTH:-1}")
  # The game's own error lines (its stderr) are closed off; libFuzzer's report stays.
  "$out/fuzz/$target" "${flags[@]}" "$corpus" >"$out/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log=$out/$target.log
  if wait "${pids[$i]}"; then
    runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)$/\1/p' "$log")
    rate=$(sed -nE 's/^stat::average_exec_per_sec: *([0-9]+)$/\1/p' "$log")
    echo "$target: $runs executions, $rate per second, corpus $(ls "$out/corpus/$target" | wc -l) inputs"
  else
    echo "$target: FAILED"; tail -40 "$log"; failed=1
  fi
done
exit $failed
