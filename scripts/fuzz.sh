#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 15), starting
# from the committed seeds. Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(pcx_fuzzer config_fuzzer pointer_file_fuzzer module_fuzzer monkey_fuzzer)

CC=clang CXX=clang++ KR_BUILD=build-fuzz KR_TARGETS="${targets[*]}" scripts/build.sh -DKR_FUZZ=ON -DKR_SANITIZE=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo

for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus" build-fuzz/findings
  seeds=fuzz/seeds/${target%_fuzzer}
  echo "== $target for ${seconds}s"
  # The log is kept whole; the summary lines say how many inputs were run and what was found.
  build-fuzz/fuzz/$target -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 \
    -artifact_prefix=build-fuzz/findings/$target- "$corpus" "$seeds" \
    >build-fuzz/$target.log 2>&1 || { tail -40 build-fuzz/$target.log; exit 1; }
  grep -E '^Done [0-9]+ runs' build-fuzz/$target.log
done
