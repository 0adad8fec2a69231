#!/usr/bin/env bash
# Builds sortdemo and runs every test: the suite, the same suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer, the program built with
# CMake's default generator, and a bounded fuzzing run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${SORTDEMO_BUILD_DIR:-$root/build}
asan_build=${SORTDEMO_ASAN_BUILD_DIR:-$root/build-asan}
default_build=${SORTDEMO_DEFAULT_GENERATOR_BUILD_DIR:-$root/build-make}

bash "$root/scripts/install-deps.sh" test
bash "$root/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure --timeout 300

SORTDEMO_BUILD_DIR=$asan_build bash "$root/scripts/build.sh" -DSORTDEMO_SANITIZE=ON -DSORTDEMO_BUILD_BENCH=OFF

# Packagers build with CMake's default generator (Unix Makefiles), not Ninja:
# the program must build there too. It builds on the second core while the
# sanitized suite, which runs its tests one at a time, takes the first.
mkdir -p "$default_build"
env -u CMAKE_GENERATOR cmake -S "$root" -B "$default_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF -DSORTDEMO_BUILD_BENCH=OFF >"$default_build/build.log" 2>&1 &&
    cmake --build "$default_build" --parallel 1 >>"$default_build/build.log" 2>&1 &
default_generator=$!

ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$asan_build" --output-on-failure --timeout 600

if ! wait "$default_generator"; then
    cat "$default_build/build.log"
    echo "the build with CMake's default generator failed" >&2
    exit 1
fi
echo "built with CMake's default generator: $default_build"

bash "$root/scripts/fuzz.sh" "${SORTDEMO_FUZZ_SECONDS:-45}"
