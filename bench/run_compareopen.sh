#!/usr/bin/env bash
# Times the comparison window's first opening, each in a fresh process, with
# the chart loaded from its module at the click (bench_compareopen) and with
# it linked in and loaded at the start (bench_compareopen_linked), in turn,
# and prints each one's median and their ratio. The first pair warms the
# caches and is not counted.
# Usage: run_compareopen.sh BUILD_DIR [RUNS]   (RUNS defaults to 21)
set -euo pipefail

bench=$(cd "$1" && pwd)/bench
runs=${2:-21}
# The offscreen platform's notices are kept out of the figures, and shown
# when a run fails.
messages=$(mktemp)
trap 'rm -f "$messages"' EXIT
opening() { "$1" 2>"$messages" || { cat "$messages" >&2; return 1; }; }
loaded=()
linked=()
for ((run = 0; run <= runs; run++)); do
    a=$(opening "$bench/bench_compareopen")
    b=$(opening "$bench/bench_compareopen_linked")
    ((run == 0)) && continue
    loaded+=("$a")
    linked+=("$b")
done
median() { printf '%s\n' "$@" | sort -g | sed -n "$((($# + 1) / 2))p"; }
a=$(median "${loaded[@]}")
b=$(median "${linked[@]}")
echo "comparison window's first opening, median of $runs: from its module $a ms, linked in $b ms"
echo "ratio module / linked = $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", a / b }')"
