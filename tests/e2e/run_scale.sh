#!/usr/bin/env bash
# Starts the real sortdemo under openbox on Xvfb at fractional and whole Qt
# scale factors and checks its outer size (from _NET_FRAME_EXTENTS and the
# client geometry, in the screen's pixels): the form's size times the scale,
# rounded once, collapsed and after "Действия".
# Usage: run_scale.sh SORTDEMO_BINARY
set -euo pipefail

binary=$1

test_name="e2e scale"
scale=none
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
describe_case() { echo "scale $scale"; }
start_xvfb_display 1600x1400x24 "$workdir/xvfb.log"
export DISPLAY=$xvfb_display
start_openbox_on_display "$workdir/openbox.log"

outer_size() {
    local left right top bottom
    read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')
    echo "$(($(client_value Width) + left + right)) $(($(client_value Height) + top + bottom))"
}

outer_is() { [[ $(outer_size 2>/dev/null) == "$1" ]]; }
wait_for_outer() { wait_until 10 outer_is "$1"; }

# A design length times the scale, rounded half up once.
scaled() { awk -v n="$1" -v s="$scale" 'BEGIN { printf "%d", n * s + 0.5 }'; }

for scale in 1.5 2 1.25; do
    QT_SCALE_FACTOR=$scale "$binary" >"$workdir/app.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    window=$(find_window '^Form1$')
    [[ -n $window ]] || fail "no window named Form1 appeared: $(cat "$workdir/app.log")"

    want="$(scaled 396) $(scaled 150)"
    wait_for_outer "$want" || fail "collapsed: outer $(outer_size), not $want"
    # "Действия" at 268, 52 of the form, in the screen's pixels.
    want="$(scaled 396) $(scaled 375)"
    click_until_it_takes "$(scaled 268)" "$(scaled 52)" outer_is "$want" || true # checked just below
    wait_for_outer "$want" || fail "expanded: outer $(outer_size), not $want"
    echo "e2e scale: $scale: outer collapsed $(scaled 396) x $(scaled 150), expanded $(outer_size | tr ' ' x)"
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
done
echo "e2e scale: the outer size is the form's times the scale, rounded once"
