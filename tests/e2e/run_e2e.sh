#!/usr/bin/env bash
# Starts the real sortdemo on its own Xvfb server (no window manager), drives
# it with xdotool like a person would, and keeps screenshots of both states.
# Usage: run_e2e.sh SORTDEMO_BINARY OUTPUT_DIR
set -euo pipefail

binary=$1
out=$2
mkdir -p "$out"
rm -f "$out"/*.png

workdir=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$workdir"
}
trap cleanup EXIT

fail() {
    echo "e2e: FAIL: $*" >&2
    exit 1
}

# Let the server pick a free display and tell us which.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp >"$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
for _ in $(seq 1 100); do
    if read -r -t 0.1 -u "$displayfd" display && [[ -n $display ]]; then break; fi
done
[[ -n $display ]] || fail "Xvfb did not start: $(cat "$workdir/xvfb.log")"
export DISPLAY=":$display"
export XDG_RUNTIME_DIR="$workdir"
unset QT_QPA_PLATFORM

"$binary" >"$workdir/app.log" 2>&1 &
app_pid=$!

window=""
for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -1 || true)
    [[ -n $window ]] && break
    sleep 0.1
done
[[ -n $window ]] || fail "no window named Form1 appeared: $(cat "$workdir/app.log")"

geometry() { xdotool getwindowgeometry --shell "$window"; }
window_value() { geometry | sed -n "s/^$1=//p"; }

wait_for_height() {
    local want=$1
    for _ in $(seq 1 50); do
        [[ $(window_value HEIGHT) == "$want" ]] && return 0
        sleep 0.1
    done
    return 1
}

# Clicks at a point of the window's client area.
click_at() {
    local x y
    x=$(window_value X)
    y=$(window_value Y)
    xdotool mousemove --sync $((x + $1)) $((y + $2)) click 1
    sleep 0.3
}

shot() { import -window "$window" "$out/$1.png"; }

# Mean darkness of the log area (16,216 225x105): text makes it darker.
log_ink() {
    import -window "$window" -crop 225x105+16+216 +repage -colorspace Gray -format '%[fx:1-mean]' info:
}

wait_for_height 150 || fail "collapsed height is $(window_value HEIGHT), not 150"
[[ $(window_value WIDTH) == 396 ]] || fail "width is $(window_value WIDTH), not 396"
shot collapsed

# "Действия"; an X server without a window manager may spend the first click
# on giving the window the input focus, so it is clicked until it takes.
for _ in 1 2 3; do
    click_at 268 52
    wait_for_height 375 && break
done
[[ $(window_value HEIGHT) == 375 ]] || fail "expanded height is $(window_value HEIGHT), not 375"
blank=$(log_ink)

click_at 60 42                      # the count field
xdotool type --delay 20 "12"
click_at 181 52                     # "рандом"
click_at 61 124                     # "Прямой обмен"
sleep 0.5
shot expanded
inked=$(log_ink)

awk -v b="$blank" -v i="$inked" 'BEGIN { exit !(i > b + 0.02) }' ||
    fail "the log area shows no text after sorting (ink $blank -> $inked)"
kill -0 "$app_pid" 2>/dev/null || fail "sortdemo exited: $(cat "$workdir/app.log")"

echo "e2e: collapsed 396x150, expanded 396x375, log written; screenshots in $out"
