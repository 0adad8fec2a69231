#!/usr/bin/env bash
# Configures and builds into build/ (or $SORTDEMO_BUILD_DIR), release with debug
# info. Arguments go to the configure step; $SORTDEMO_BUILD_TARGET names the
# one target to build (everything when unset).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${SORTDEMO_BUILD_DIR:-$root/build}

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
target=()
[[ -n ${SORTDEMO_BUILD_TARGET:-} ]] && target=(--target "$SORTDEMO_BUILD_TARGET")
cmake --build "$build" --parallel "$(nproc)" "${target[@]}"
