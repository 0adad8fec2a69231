#!/usr/bin/env bash
# Starts the real sortdemo under window managers that frame the window but do
# not report the frame (no _NET_FRAME_EXTENTS): twm on Xvfb, and weston's
# XWayland, whose frame window also holds invisible shadow margins. Weston
# runs nested in Xvfb (its X11 back end): its headless back end has no input
# devices, and XWayland ends on the first input sent to it there. In both the
# client area must show every control, collapsed and after "Действия".
# Keeps screenshots of both states.
# Usage: run_frames.sh SORTDEMO_BINARY OUTPUT_DIR
set -euo pipefail

binary=$1
out=$2
mkdir -p "$out"
rm -f "$out"/frames-*.png

test_name="e2e frames"
session=setup
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
describe_case() { echo "$session"; }

# Starts Xvfb on a free display and sets screen_display to it.
start_xvfb() {
    start_xvfb_display 1280x1024x24 "$workdir/xvfb-$session.log"
    screen_display=$xvfb_display
}

start_twm() {
    # The program's own position is taken; without it twm lets the user place
    # the window by hand. Xvfb has only its built-in "fixed" font.
    printf '%s\n' 'UsePPosition "on"' RandomPlacement 'TitleFont "fixed"' 'ResizeFont "fixed"' \
        'MenuFont "fixed"' 'IconFont "fixed"' 'IconManagerFont "fixed"' >"$workdir/twmrc"
    DISPLAY=$screen_display twm -f "$workdir/twmrc" >"$workdir/twm.log" 2>&1 &
    manager_pid=$!
    pids+=("$manager_pid")
    # twm announces nothing on the root window; that it frames the
    # program's window is waited for below.
    app_display=$screen_display
}

start_weston() {
    DISPLAY=$screen_display weston --backend=x11-backend.so --xwayland --socket="wayland-sortdemo-$$" \
        --width=1024 --height=768 --idle-time=0 >"$workdir/weston.log" 2>&1 &
    manager_pid=$!
    pids+=("$manager_pid")
    wait_until "$xserver_deadline" holds_or_ended "$manager_pid" xwayland_listening >/dev/null || true # told below
    if ! xwayland_listening >/dev/null; then
        report_process weston "$manager_pid" "$workdir/weston.log"
        fail "weston did not start XWayland: $process_report"
    fi
    app_display=$(xwayland_listening)
    # Weston's window fills the top left of the outer screen at scale 1, so
    # XWayland's coordinates are the outer screen's once it is shown there.
    wait_until "$xserver_deadline" holds_or_ended "$manager_pid" weston_shown || true # told just below
    if ! weston_shown; then
        report_process weston "$manager_pid" "$workdir/weston.log"
        fail "weston's window did not show: $process_report"
    fi
}

# The display weston's XWayland listens on, once it says so.
xwayland_listening() {
    sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$workdir/weston.log" | tail -1 | grep .
}

weston_shown() {
    DISPLAY=$screen_display xwininfo -root -children 2>/dev/null | grep -q '1024x768+0+0'
}

client_value() { DISPLAY=$app_display xwininfo -id "$window" | sed -n "s/^ *$1: *//p"; }

# Whether the program's display has the pointer at X Y: weston passes the
# pointer on to its XWayland only as it handles the outer server's events.
pointer_at() { [[ $(DISPLAY=$app_display xdotool getmouselocation 2>/dev/null) == "x:$1 y:$2 "* ]]; }

# The pointer first leaves the nested server's window and comes back in: a
# nested weston hears of the pointer only once it has entered its window, and
# the pointer may have been inside it from the start. The click goes once
# the program's display has the pointer where it clicks.
click_at() {
    local x y
    x=$(($(client_value 'Absolute upper-left X') + $1))
    y=$(($(client_value 'Absolute upper-left Y') + $2))
    DISPLAY=$screen_display xdotool mousemove --sync 1270 1010 mousemove --sync "$x" "$y"
    wait_until 10 pointer_at "$x" "$y" || return 1
    DISPLAY=$screen_display xdotool click 1
}

# Whether the client area is at least WIDTH x HEIGHT.
client_at_least() { (($(client_value Width) >= $1 && $(client_value Height) >= $2)); }

# Whether the window manager has put the window into a frame of its own.
framed() { ! DISPLAY=$app_display xwininfo -tree -id "$window" | grep -q '^ *Parent window id: .*(the root window)'; }

# The client area is at least wide and high enough for the controls.
check_client() {
    local state=$1 width=$2 height=$3 actual
    actual="$(client_value Width) $(client_value Height)"
    read -r w h <<<"$actual"
    ((w >= width && h >= height)) ||
        fail "$state: the client area is $w x $h, the controls need $width x $height"
    echo "$state $w x $h"
}

run_session() {
    session=$1
    start_xvfb
    "start_$session"
    DISPLAY=$app_display QT_QPA_PLATFORM=xcb "$binary" >"$workdir/app-$session.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    window=$(DISPLAY=$app_display find_window '^Form1$')
    [[ -n $window ]] || fail "no window named Form1 appeared: $(cat "$workdir/app-$session.log")"
    wait_until "$xserver_deadline" holds_or_ended "$manager_pid" framed || true # told just below
    if ! framed; then
        report_process "$session" "$manager_pid" "$workdir/$session.log"
        fail "$session did not frame the window: $process_report"
    fi
    DISPLAY=$app_display xprop -id "$window" _NET_FRAME_EXTENTS | grep -q 'not found' ||
        fail "the window manager reports the frame, so this session tests nothing"

    # The row ends at 361 and 105 (72 + 289, 80 + 25).
    wait_until 10 client_at_least 361 105 || true # checked, with its message, just below
    collapsed=$(check_client collapsed 361 105)
    DISPLAY=$screen_display import -window root "$out/frames-collapsed-$session.png"
    click_until_it_takes 268 52 client_at_least 1 151 || true # "Действия"; checked below
    # "Сохранить в файл" ends at 369 (256 + 113), the log at 321 (216 + 105).
    wait_until 10 client_at_least 369 321 || true # checked, with its message, just below
    expanded=$(check_client expanded 369 321)
    DISPLAY=$screen_display import -window root "$out/frames-expanded-$session.png"
    kill -0 "$app_pid" 2>/dev/null || fail "sortdemo exited: $(cat "$workdir/app-$session.log")"
    echo "e2e frames: $session: client $collapsed, $expanded"
    stop_all
}

run_session twm
run_session weston
echo "e2e frames: every control shown; screenshots in $out"
