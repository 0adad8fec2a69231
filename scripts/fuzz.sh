#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang and runs each for SECONDS
# (default 45, or $SORTDEMO_FUZZ_SECONDS) into build-fuzz/ (or
# $SORTDEMO_FUZZ_BUILD_DIR). Exits non-zero if any target finds a crash or a
# mismatch; the input that did it is left in <build>/artifacts/<target>/.
#
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${SORTDEMO_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-${SORTDEMO_FUZZ_SECONDS:-45}}

if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds < 1)); then
    echo "fuzz.sh: SECONDS must be a positive whole number, not '$seconds'" >&2
    exit 2
fi
if ! command -v clang++ >/dev/null; then
    echo "fuzz.sh: clang++ not found (packages clang and libclang-rt-14-dev)" >&2
    exit 2
fi

cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)"

# Longest input per target: the conversions take one short field of text, the
# reader a few lines, which in the 128-byte chunks of the fuzzing build already
# cross several chunk boundaries (its first byte can also pad the file or
# make it sparse).
declare -A max_len=([fuzz_strtoint]=256 [fuzz_trystrtoint]=256 [fuzz_readnumber]=1024 [fuzz_documents]=4096)
# The two conversions read the same syntax, so they start from the same seeds.
declare -A seed_dir=([fuzz_strtoint]=intconv [fuzz_trystrtoint]=intconv [fuzz_readnumber]=readnumber
    [fuzz_documents]=documents)
targets=(fuzz_strtoint fuzz_trystrtoint fuzz_readnumber fuzz_documents)

# Runs one target and leaves its summary line in <build>/logs/<target>.summary.
run_target() {
    local target=$1
    local seeds=$root/fuzz/corpus/${seed_dir[$target]}
    # libFuzzer adds what it finds to the first directory, which starts
    # empty; the committed seeds come second so a run never touches them.
    local scratch=$build/corpus/$target
    local artifacts=$build/artifacts/$target
    local log=$build/logs/$target.log
    rm -rf "$scratch"
    mkdir -p "$scratch" "$artifacts" "$(dirname "$log")"

    echo "== $target: ${seconds}s, log in $log"
    local rc=0
    "$build/$target" \
        -max_total_time="$seconds" -max_len="${max_len[$target]}" \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" \
        "$scratch" "$seeds" >"$log" 2>&1 || rc=$?

    local executions corpus line
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    corpus=$(sed -n 's/.*DONE .*corp: \([0-9]*\/[0-9]*[a-zA-Z]*\).*/\1/p' "$log" | tail -n 1)
    line="$target: executions ${executions:-?}, corpus ${corpus:-?} (units/size)"
    if ((rc != 0)) || [[ -z $executions ]]; then
        line+=" FAILED (exit $rc)"
        echo "-- $target failed; the end of its log:" >&2
        tail -n 40 "$log" >&2
    fi
    echo "$line" >"$build/logs/$target.summary"
}

# One target per core at a time: each still gets its whole time on a core of
# its own, and the run takes a third of the time on two cores.
rm -f "$build"/logs/*.summary
for target in "${targets[@]}"; do
    while (($(jobs -rp | wc -l) >= $(nproc))); do
        wait -n || true
    done
    run_target "$target" &
done
wait

failed=()
echo
echo "== summary"
for target in "${targets[@]}"; do
    line=$(cat "$build/logs/$target.summary" 2>/dev/null || echo "$target: no result FAILED")
    echo "$line"
    if [[ $line == *FAILED* ]]; then
        failed+=("$target")
    fi
done
if ((${#failed[@]} > 0)); then
    echo "failed: ${failed[*]} (inputs in $build/artifacts/)" >&2
    exit 1
fi
