#!/usr/bin/env bash
# Starts the real sortdemo under openbox on Xvfb at fractional and whole Qt
# scale factors and checks its outer size (from _NET_FRAME_EXTENTS and the
# client geometry, in the screen's pixels): the form's size times the scale,
# rounded once, collapsed and after "Действия". Then, started with --scale 2
# and a column file, it sorts, changes the count and keeps screenshots of the
# log current and out of date (scale-2-*.png in OUTPUT_DIR).
# Usage: run_scale.sh SORTDEMO_BINARY [OUTPUT_DIR]
set -euo pipefail

binary=$1
out=${2:-}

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

# The program's own option does what Qt's scale factor does.
scale=2
unset QT_SCALE_FACTOR
printf '12345\n-7\n\n3\n40\n-1000\n' >"$workdir/column.txt"
"$binary" --scale 2 "$workdir/column.txt" >"$workdir/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
window=$(find_window '^Form1$')
[[ -n $window ]] || fail "--scale 2: no window named Form1 appeared: $(cat "$workdir/app.log")"
wait_for_outer "792 300" || fail "--scale 2 collapsed: outer $(outer_size), not 792 300"
click_until_it_takes 536 104 outer_is "792 750" || fail "--scale 2 expanded: outer $(outer_size), not 792 750"

# Mean darkness of a part of the window in the screen's pixels (WxH+X+Y).
ink() { import -window "$window" -crop "$1" +repage -colorspace Gray -format '%[fx:1-mean]' info:; }
log_ink() { ink 450x180+32+432; }
cost_ink() { ink 450x26+32+650; }
blank_log=$(log_ink)
blank_cost=$(cost_ink)
darker() { awk -v b="$1" -v i="$2" 'BEGIN { exit !(i > b + 0.005) }'; }
log_written() { darker "$blank_log" "$(log_ink)"; }
# "Прямой обмен" at 16 + 45, 112 + 12 of the form.
click_until_it_takes 122 248 log_written || fail "--scale 2: the sort wrote no log"
wait_until 10 darker "$blank_cost" "$(cost_ink)" >/dev/null || true
darker "$blank_cost" "$(cost_ink)" || fail "--scale 2: no cost under the log"
current_log=$(log_ink)
[[ -z $out ]] || { mkdir -p "$out" && import -window "$window" "$out/scale-2-current.png"; }

# A count typed at the end of the count field's text puts the log out of date.
click_at 230 84
xdotool type --delay 20 "0"
lighter_log() { darker "$(log_ink)" "$current_log"; }
wait_until 10 lighter_log || fail "--scale 2: the log was not dimmed ($current_log -> $(log_ink))"
[[ -z $out ]] || import -window "$window" "$out/scale-2-out-of-date.png"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
[[ -z $(grep -v -e '^This plugin does not support' -e '^qt\.qpa\.' "$workdir/app.log") ]] ||
    fail "--scale 2 printed: $(cat "$workdir/app.log")"
echo "e2e scale: --scale 2 doubles the form, its log current and out of date"
echo "e2e scale: the outer size is the form's times the scale, rounded once"
