#!/usr/bin/env bash
# Times the start of the real program beside a window of the same controls
# (bench_firstmap) on an Xvfb of its own, without a window manager, in the
# locale the tests use.
# Usage: run_firstmap.sh BUILD_DIR [RUNS]   (RUNS defaults to 15)
set -euo pipefail

build=$(cd "$1" && pwd)
runs=${2:-15}
test_name=firstmap
# shellcheck source=../tests/e2e/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/common.sh"
start_xvfb_display 1024x768x24 "$workdir/xvfb.log"
DISPLAY=$xvfb_display "$build/bench/bench_firstmap" "$runs" "$build/sortdemo" "$build/bench/bench_sameform"
