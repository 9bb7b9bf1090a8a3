#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them side by side for SECONDS each
# (default 15), starting from the committed seeds. Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(pcx_fuzzer config_fuzzer pointer_file_fuzzer module_fuzzer monkey_fuzzer
  brain_fuzzer message_fuzzer)

CC=clang CXX=clang++ KR_BUILD=build-fuzz KR_TARGETS="${targets[*]}" scripts/build.sh \
  -DKR_FUZZ=ON -DKR_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Absolute paths: the targets change their working directory.
out=$PWD/build-fuzz
mkdir -p "$out/findings"
pids=()
for target in "${targets[@]}"; do
  corpus=$out/corpus/$target
  mkdir -p "$corpus"
  cp -n "fuzz/seeds/${target%_fuzzer}"/* "$corpus"/
  # The game's own error lines (its stderr) are closed off; libFuzzer's report stays.
  "$out/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=30 -close_fd_mask=2 \
    -artifact_prefix="$out/findings/$target-" "$corpus" >"$out/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "$target: $(grep -E '^Done [0-9]+ runs' "$out/$target.log"), corpus $(ls "$out/corpus/$target" | wc -l) inputs"
  else
    echo "$target: FAILED"; tail -40 "$out/$target.log"; failed=1
  fi
done
exit $failed
