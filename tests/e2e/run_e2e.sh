#!/usr/bin/env bash
# Starts the real sortdemo on its own Xvfb server, once without a window
# manager and once under openbox, drives it with xdotool like a person would,
# checks the window's outer geometry, its icon and the keyboard, and keeps
# screenshots of both states and of the open dialog. Anything the program
# prints on its error stream fails the test, except the platform's notices.
# Usage: run_e2e.sh SORTDEMO_BINARY OUTPUT_DIR
set -euo pipefail

binary=$1
out=$2
mkdir -p "$out"
rm -f "$out"/*.png

workdir=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$workdir"
}
trap cleanup EXIT

fail() {
    echo "e2e: FAIL ($session): $*" >&2
    exit 1
}

# The machine's default locale: the dialogs must be Russian all the same.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export XDG_RUNTIME_DIR="$workdir"
# The dialogs remember folders in the user's configuration: keep the test's apart.
export XDG_CONFIG_HOME="$workdir/config"
unset QT_QPA_PLATFORM

start_xvfb() {
    # Let the server pick a free display and tell us which.
    local displayfd display=""
    exec {displayfd}<> <(:)
    Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp >"$workdir/xvfb-$session.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 1 100); do
        if read -r -t 0.1 -u "$displayfd" display && [[ -n $display ]]; then break; fi
    done
    [[ -n $display ]] || fail "Xvfb did not start: $(cat "$workdir/xvfb-$session.log")"
    export DISPLAY=":$display"
}

start_openbox() {
    openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 1 100); do
        [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *'window id'* ]] && return 0
        sleep 0.1
    done
    fail "openbox did not start: $(cat "$workdir/openbox.log")"
}

find_window() {
    local name=$1 found=""
    for _ in $(seq 1 100); do
        found=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1 || true)
        [[ -n $found ]] && break
        sleep 0.1
    done
    echo "$found"
}

# The client area's position on the screen and its size, from xwininfo.
client_value() { xwininfo -id "$window" | sed -n "s/^ *$1: *//p"; }

# left right top bottom, or zeros where no window manager framed the window.
frame_extents() {
    local extents
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
    echo "${extents:-0 0 0 0}"
}

# x y width height of the window with its frame.
outer_geometry() {
    local left right top bottom
    read -r left right top bottom < <(frame_extents)
    echo "$(($(client_value 'Absolute upper-left X') - left)) $(($(client_value 'Absolute upper-left Y') - top))" \
        "$(($(client_value Width) + left + right)) $(($(client_value Height) + top + bottom))"
}

wait_for_outer() {
    local want=$1
    for _ in $(seq 1 50); do
        [[ $(outer_geometry) == "$want" ]] && return 0
        sleep 0.1
    done
    return 1
}

# Clicks at a point of the window's client area.
click_at() {
    xdotool mousemove --sync $(($(client_value 'Absolute upper-left X') + $1)) \
        $(($(client_value 'Absolute upper-left Y') + $2)) click 1
    sleep 0.3
}

shot() { import -window "$window" "$out/$1.png"; }

# Mean darkness of the log area (16,216 225x105): text makes it darker.
log_ink() {
    import -window "$window" -crop 225x105+16+216 +repage -colorspace Gray -format '%[fx:1-mean]' info:
}

# What the program printed on its error stream, less the platform's notices.
program_errors() {
    grep -v -e '^This plugin does not support' -e '^qt\.qpa\.' "$workdir/app-$session.log" || true
}

run_session() {
    session=$1
    start_xvfb
    [[ $session == openbox ]] && start_openbox

    "$binary" >"$workdir/app-$session.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    window=$(find_window '^Form1$')
    [[ -n $window ]] || fail "no window named Form1 appeared: $(cat "$workdir/app-$session.log")"

    wait_for_outer "230 179 396 150" ||
        fail "collapsed: outer x y width height $(outer_geometry), not 230 179 396 150"
    collapsed=$(outer_geometry)
    [[ $(xprop -id "$window" _NET_WM_ICON) == *'Icon ('* ]] || fail "the window has no icon (_NET_WM_ICON)"
    shot "collapsed-$session"

    # The keyboard: the row has the focus (a digit goes into its first cell),
    # Ctrl+Tab leads out to "В ручную", Return presses it, and with the count
    # field empty its box appears; Return closes the box again.
    # Without a window manager nobody gives the window the input focus.
    xdotool windowfocus --sync "$window"
    sleep 0.3
    xdotool key --delay 50 3 ctrl+Tab Return
    box=$(find_window '^sortdemo$')
    [[ -n $box ]] || fail "Ctrl+Tab and Return from the row did not press \"В ручную\""
    sleep 0.3
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key Return
    for _ in $(seq 1 50); do
        xdotool search --onlyvisible --name '^sortdemo$' >/dev/null 2>&1 || break
        sleep 0.1
    done

    # Back into the row with clicks on its current cell: Qt must have
    # nothing to warn about (the error stream is checked at the end).
    click_at 84 92
    sleep 0.6
    click_at 84 92
    xdotool type --delay 20 "4"

    # "Действия"; an X server without a window manager may spend the first
    # click on giving the window the input focus, so it is clicked until it takes.
    for _ in 1 2 3; do
        click_at 268 52
        wait_for_outer "230 179 396 375" && break
    done
    wait_for_outer "230 179 396 375" ||
        fail "expanded: outer x y width height $(outer_geometry), not 230 179 396 375"
    expanded=$(outer_geometry)
    blank=$(log_ink)

    click_at 60 42                      # the count field
    xdotool type --delay 20 "12"
    click_at 181 52                     # "рандом"
    click_at 61 124                     # "Прямой обмен"
    sleep 0.5
    shot "expanded-$session"
    inked=$(log_ink)
    awk -v b="$blank" -v i="$inked" 'BEGIN { exit !(i > b + 0.02) }' ||
        fail "the log area shows no text after sorting (ink $blank -> $inked)"

    click_at 308 132                    # "Открыть из Файла"
    dialog=$(find_window '^Открыть файл с данными...$')
    [[ -n $dialog ]] || fail "the open dialog did not appear"
    sleep 1
    import -window root "$out/open-dialog-$session.png"
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    xdotool key Escape
    sleep 0.3

    kill -0 "$app_pid" 2>/dev/null || fail "sortdemo exited: $(cat "$workdir/app-$session.log")"
    errors=$(program_errors)
    [[ -z $errors ]] || fail "sortdemo printed on its error stream: $errors"
    echo "e2e: $session: outer (x y width height) collapsed $collapsed, expanded $expanded, frame $(frame_extents) (left right top bottom)"

    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    pids=()
}

run_session bare
run_session openbox
echo "e2e: log written, keyboard and icon checked; screenshots in $out"
