#!/usr/bin/env bash
# Builds sortdemo and runs every test: the suite, the same suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer, the program built with
# CMake's default generator, and a bounded fuzzing run.
#
# The tests run two at a time: the end-to-end and package tests, which drive
# real servers and windows, each in a server and session of its own (the two
# Orca tests never together), and mostly wait on them. While they run, the
# next builds (or the fuzzing) go on beside them at a lower priority, so that
# the tests keep what they need.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${SORTDEMO_BUILD_DIR:-$root/build}
asan_build=${SORTDEMO_ASAN_BUILD_DIR:-$root/build-asan}
default_build=${SORTDEMO_DEFAULT_GENERATOR_BUILD_DIR:-$root/build-make}
fuzz_seconds=${SORTDEMO_FUZZ_SECONDS:-45}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# Runs COMMAND (a program or a function of this script) in the background at
# the NICENESS given (10 to 19: below the tests), which whatever it starts
# inherits, its output kept in $logs/NAME.log; background_pid is left set to
# it.
start_background() {
    local name=$1 niceness=$2
    shift 2
    (
        renice -n "$niceness" -p "$BASHPID" >/dev/null
        "$@"
    ) >"$logs/$name.log" 2>&1 &
    background_pid=$!
}

# Waits for the background job PID that start_background named NAME and
# fails with WHAT, its output printed, when it failed; with a fourth argument
# it prints that output also when it worked.
finish_background() {
    local pid=$1 name=$2 what=$3 show=${4:-}
    if ! wait "$pid"; then
        cat "$logs/$name.log"
        echo "$what failed" >&2
        exit 1
    fi
    if [[ -n $show ]]; then
        cat "$logs/$name.log"
    else
        echo "$what: done (its output was $(wc -l <"$logs/$name.log") lines)"
    fi
}

# The tests of BUILD_DIR under the test preset PRESET (CMakePresets.json: the
# output of a failure, and the sanitizers' options for the sanitized build),
# each given TIMEOUT seconds at the most. ctest reads presets only from the
# current folder.
fast_tests() { (cd "$root" && ctest --preset "$1" --test-dir "$2" --timeout "$3" -L '^(unit|widget)$' --parallel 2); }
slow_tests() { (cd "$root" && ctest --preset "$1" --test-dir "$2" --timeout "$3" -LE '^(unit|widget)$' --parallel 2); }

# Packagers build with CMake's default generator (Unix Makefiles), not Ninja:
# the program must build there too.
default_generator_build() {
    mkdir -p "$default_build"
    env -u CMAKE_GENERATOR cmake -S "$root" --preset default-generator -B "$default_build" &&
        cmake --build "$default_build" --parallel 2
}

bash "$root/scripts/install-deps.sh" test
bash "$root/scripts/build.sh"
fast_tests release "$build" 300
# The sanitized build goes first of the two beside the end-to-end tests; the
# fuzzing later has the processor to itself beside the sanitized ones, so
# that it runs as many inputs as when alone.
start_background asan-build 10 env SORTDEMO_BUILD_DIR="$asan_build" SORTDEMO_PRESET=sanitized \
    bash "$root/scripts/build.sh"
asan_pid=$background_pid
start_background default-generator 19 default_generator_build
default_pid=$background_pid
slow_tests release "$build" 300
finish_background "$asan_pid" asan-build "the sanitized build"

fast_tests sanitized "$asan_build" 600
finish_background "$default_pid" default-generator "the build with CMake's default generator"
echo "built with CMake's default generator: $default_build"
start_background fuzz 19 bash "$root/scripts/fuzz.sh" "$fuzz_seconds"
fuzz_pid=$background_pid
slow_tests sanitized "$asan_build" 600
finish_background "$fuzz_pid" fuzz "the fuzzing" show
