#!/usr/bin/env bash
# Builds sortdemo and runs every test: the suite, the same suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded fuzzing run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${SORTDEMO_BUILD_DIR:-$root/build}
asan_build=${SORTDEMO_ASAN_BUILD_DIR:-$root/build-asan}

bash "$root/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure --timeout 300

SORTDEMO_BUILD_DIR=$asan_build bash "$root/scripts/build.sh" -DSORTDEMO_SANITIZE=ON -DSORTDEMO_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$asan_build" --output-on-failure --timeout 600

bash "$root/scripts/fuzz.sh" "${SORTDEMO_FUZZ_SECONDS:-45}"
