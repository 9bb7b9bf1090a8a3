#!/usr/bin/env bash
# Sets everything up, checks the sources' format, builds, and runs every test: once as built,
# then each fuzz target for a short while, then the tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, built with g++ and once more with clang, whose UBSan also
# catches float-to-int overflows.
# The tests that need a display run under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --dev
scripts/check-format.sh
jobs=$(nproc)
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")

scripts/build.sh -DBUILD_TESTING=ON
"${xvfb[@]}" ctest --test-dir build --output-on-failure -j "$jobs"

# The browser build and its page in headless Chromium.
scripts/web.sh --test

scripts/fuzz.sh "${KR_FUZZ_SECONDS:-15}"

# Tests labelled no-sanitize preload a probe library, which AddressSanitizer does not allow.
# SDL's X11 and audio set-up leaves one allocation of the system's D-Bus library behind.
sanitized() {
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp \
    "${xvfb[@]}" ctest --test-dir "$1" --output-on-failure -j "$jobs" -LE no-sanitize
}
# The clang run adds about a minute and a half on 15 cores.
CC=clang CXX=clang++ KR_BUILD=build-clang-asan scripts/build.sh -DKR_SANITIZE=ON \
  -DCMAKE_BUILD_TYPE=Debug
sanitized build-clang-asan
KR_BUILD=build-asan scripts/build.sh -DKR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
sanitized build-asan
