#!/usr/bin/env bash
# Configures and builds into build/ (or $SORTDEMO_BUILD_DIR), after installing
# what building needs, as the configure preset $SORTDEMO_PRESET says (release,
# with debug information, when unset; see CMakePresets.json). Arguments go to
# the configure step; $SORTDEMO_BUILD_TARGET names the one target to build
# (everything when unset). Tests and benchmarks build with these packages too; the benchmarks
# are left out, with a note, until the test command has added theirs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${SORTDEMO_BUILD_DIR:-$root/build}

bash "$root/scripts/install-deps.sh" run
cmake -S "$root" --preset "${SORTDEMO_PRESET:-release}" -B "$build" "$@"
target=()
[[ -n ${SORTDEMO_BUILD_TARGET:-} ]] && target=(--target "$SORTDEMO_BUILD_TARGET")
cmake --build "$build" --parallel "$(nproc)" "${target[@]}"
