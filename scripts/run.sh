#!/usr/bin/env bash
# Builds sortdemo and starts it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${SORTDEMO_BUILD_DIR:-$root/build}

bash "$root/scripts/build.sh"
exec "$build/sortdemo"
