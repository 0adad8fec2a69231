#!/usr/bin/env bash
# Installs what building and running need (not what the tests add), builds
# the program alone (no tests, no benchmarks) and starts it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${SORTDEMO_BUILD_DIR:-$root/build}

SORTDEMO_BUILD_TARGET=sortdemo bash "$root/scripts/build.sh"
exec "$build/sortdemo"
