#!/usr/bin/env bash
# Starts the real sortdemo in Wayland sessions of weston's headless backend
# and checks which platform Qt takes:
#  - beside a reachable X server (Xvfb), with and without Qt's Wayland
#    plugin: X11, the frame at 230, 179 with the outer size, nothing printed;
#  - under weston's own XWayland: X11, nothing printed;
#  - with no X display, one that cannot be reached, or with
#    QT_QPA_PLATFORM=wayland named by the user: Wayland, and the window is
#    made.
# Exits 77 (skipped) only when weston's headless backend cannot start here.
# Usage: run_wayland.sh SORTDEMO_BINARY QT_PLUGINS_DIR QT_TRANSLATIONS_DIR
set -euo pipefail

binary=$1
qt_plugins=$2
qt_translations=$3
test_name=wayland
case=setup
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
describe_case() { echo "$case"; }
# weston and XWayland go on a moment after they are told to end.
trap 'stop_all; wait 2>/dev/null || true; rm -rf "$workdir"' EXIT
unset QT_QPA_PLATFORM_PLUGIN_PATH DISPLAY XDG_SESSION_TYPE
start_xvfb() {
    start_xvfb_display 1024x768x24 "$workdir/xvfb.log"
}

# Starts weston headless on socket $1 (further arguments go to weston) and
# waits for its socket; with --xwayland also for its X display, which is
# left in $xwayland_display. A weston that ends without its socket cannot
# start here: the test is skipped. One that still runs without it fails,
# with what it does.
start_weston() {
    local socket=$1 log="$workdir/weston-$1.log" pid
    shift
    weston --backend=headless-backend.so --socket="$socket" --width=1024 --height=768 --idle-time=0 "$@" \
        >"$log" 2>&1 &
    pid=$!
    pids+=("$pid")
    wait_until "$xserver_deadline" holds_or_ended "$pid" weston_ready "$socket" "$log" "$@" || true # told just below
    if [[ ! -S $XDG_RUNTIME_DIR/$socket ]]; then
        report_process weston "$pid" "$log"
        process_runs "$pid" && fail "weston made no socket: $process_report"
        echo "wayland: SKIP: weston's headless backend does not start on this machine: $process_report" >&2
        exit 77
    fi
    xwayland_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log" | tail -1)
    if [[ $* == *--xwayland* && -z $xwayland_display ]]; then
        report_process weston "$pid" "$log"
        fail "weston's XWayland did not start: $process_report"
    fi
}

# Whether weston listens on socket $1 (logging to $2) and, when its further
# arguments hold --xwayland, its XWayland too.
weston_ready() {
    local socket=$1 log=$2
    shift 2
    [[ -S $XDG_RUNTIME_DIR/$socket ]] && { [[ $* != *--xwayland* ]] || grep -q 'xserver listening' "$log"; }
}

# Starts sortdemo ($program) with the environment given as arguments
# (NAME=VALUE ...).
start_app() {
    env "$@" "$program" >"$workdir/app-$case.log" 2>"$workdir/app-$case.err" &
    app_pid=$!
    pids+=("$app_pid")
}

stop_app() {
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
}

# The X window named Form1 on display $1, or nothing.
find_x_window() { DISPLAY=$1 find_window '^Form1$'; }

# x y width height of the window $2 on display $1 with its frame.
outer_geometry() {
    local extents left=0 right=0 top=0 bottom=0 info
    extents=$(DISPLAY=$1 xprop -id "$2" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
    [[ -n $extents ]] && read -r left right top bottom <<<"$extents"
    info=$(DISPLAY=$1 xwininfo -id "$2")
    value() { sed -n "s/^ *$1: *//p" <<<"$info"; }
    echo "$(($(value 'Absolute upper-left X') - left)) $(($(value 'Absolute upper-left Y') - top))" \
        "$(($(value Width) + left + right)) $(($(value Height) + top + bottom))"
}

outer_is() { [[ $(outer_geometry "$1" "$2") == "$3" ]]; }

# The program on X display $1: its window appears (so Qt took X11), the
# outer geometry is $2 when given, and nothing is printed on either stream.
expect_x11() {
    local display=$1 want=${2:-} window geometry=""
    window=$(find_x_window "$display")
    [[ -n $window ]] || fail "no X window appeared on $display (Qt did not take X11): $(cat "$workdir/app-$case.err")"
    if [[ -n $want ]]; then
        wait_until 10 outer_is "$display" "$window" "$want" || true # told just below
    fi
    geometry=$(outer_geometry "$display" "$window")
    [[ -z $want || $geometry == "$want" ]] || fail "outer x y width height $geometry, not $want"
    # It runs on once it has drawn its window and waits in its event loop,
    # and has printed nothing.
    DISPLAY=$display wait_until 30 window_drawn "$window" || fail "sortdemo did not draw its window"
    wait_until 30 waits_in_event_loop "$app_pid" xcb || fail "sortdemo did not settle on xcb"
    kill -0 "$app_pid" 2>/dev/null || fail "sortdemo exited: $(cat "$workdir/app-$case.err")"
    [[ ! -s $workdir/app-$case.err && ! -s $workdir/app-$case.log ]] ||
        fail "sortdemo printed: $(cat "$workdir/app-$case.log" "$workdir/app-$case.err")"
    echo "wayland: $case: platform xcb, outer (x y width height) $geometry, nothing printed"
}

# The program on Wayland: libwayland's protocol log (WAYLAND_DEBUG=client, on
# the error stream) shows the window made and titled Form1 and a buffer it
# drew given to a surface, which it does from its event loop; and it runs on.
expect_wayland() {
    wait_until 30 grep -q 'xdg_toplevel@[0-9]*\.set_title("Form1")' "$workdir/app-$case.err" ||
        fail "no Wayland window titled Form1 was made: $(grep -v '^\[' "$workdir/app-$case.err" | head -20)"
    wait_until 30 grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@' "$workdir/app-$case.err" ||
        fail "sortdemo drew nothing on Wayland: $(grep -v '^\[' "$workdir/app-$case.err" | head -20)"
    wait_until 30 waits_in_event_loop "$app_pid" wayland ||
        fail "sortdemo did not settle on Wayland: $(grep -v '^\[' "$workdir/app-$case.err" | head -20)"
    kill -0 "$app_pid" 2>/dev/null || fail "sortdemo exited: $(grep -v '^\[' "$workdir/app-$case.err" | head -20)"
    echo "wayland: $case: platform wayland, window made"
}

program=$binary
start_xvfb
start_weston sortdemo-wayland
session=(WAYLAND_DISPLAY=sortdemo-wayland XDG_SESSION_TYPE=wayland)

case="beside X, Wayland plugin installed"
start_app "${session[@]}" DISPLAY="$xvfb_display"
expect_x11 "$xvfb_display" "230 179 396 150"
stop_app

# Where qt6-wayland is not installed: a copy of the program whose qt.conf
# gives it Qt's plugins less the Wayland platforms.
plugins=$workdir/plugins
mkdir -p "$plugins/platforms" "$workdir/no-wayland"
for folder in "$qt_plugins"/*; do
    [[ $(basename "$folder") == platforms ]] || ln -s "$folder" "$plugins/"
done
for plugin in "$qt_plugins"/platforms/*; do
    [[ $(basename "$plugin") == libqwayland* ]] || ln -s "$plugin" "$plugins/platforms/"
done
cp "$binary" "$workdir/no-wayland/"
printf '[Paths]\nPlugins=%s\nTranslations=%s\n' "$plugins" "$qt_translations" >"$workdir/no-wayland/qt.conf"
program=$workdir/no-wayland/$(basename "$binary")
case="beside X, no Wayland plugin"
start_app "${session[@]}" DISPLAY="$xvfb_display"
expect_x11 "$xvfb_display" "230 179 396 150"
stop_app
program=$binary

case="no X display"
start_app "${session[@]}" WAYLAND_DEBUG=client
expect_wayland
stop_app

case="X display unreachable"
start_app "${session[@]}" DISPLAY=:"$((RANDOM % 1000 + 5000))" WAYLAND_DEBUG=client
expect_wayland
stop_app

case="Wayland named by the user"
start_app "${session[@]}" DISPLAY="$xvfb_display" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client
expect_wayland
[[ -z $(DISPLAY=$xvfb_display xdotool search --name '^Form1$' 2>/dev/null) ]] || fail "a window appeared on X all the same"
stop_app

start_weston sortdemo-xwayland --xwayland
case="weston's XWayland"
start_app WAYLAND_DISPLAY=sortdemo-xwayland XDG_SESSION_TYPE=wayland DISPLAY="$xwayland_display"
expect_x11 "$xwayland_display"
stop_app

echo "wayland: the platform checked in every session"
