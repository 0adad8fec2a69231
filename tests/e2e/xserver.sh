# shellcheck shell=bash
# The X servers of the end-to-end tests, sourced through common.sh. A script
# that sources this keeps the pids it starts in its array `pids` (to end them
# when it exits) and defines fail MESSAGE and wait_until.

# Starts Xvfb with a screen of SIZE (WIDTHxHEIGHTxDEPTH) on a display it picks
# itself, logging to LOG, and sets xvfb_display to that display (":N"). It
# does not reset when its last client goes: a program started right after
# another has ended would meet the server resetting and could not connect.
start_xvfb_display() {
    local size=$1 log=$2 displayfd display=""
    exec {displayfd}<> <(:)
    Xvfb -displayfd "$displayfd" -screen 0 "$size" -nolisten tcp -noreset >"$log" 2>&1 &
    pids+=($!)
    # A loaded machine may take a while.
    for _ in $(seq 1 300); do
        if read -r -t 0.1 -u "$displayfd" display && [[ -n $display ]]; then break; fi
    done
    exec {displayfd}<&-
    [[ -n $display ]] || fail "Xvfb did not start: $(cat "$log")"
    # shellcheck disable=SC2034 # read by the script that sources this
    xvfb_display=":$display"
}

# Starts openbox on $DISPLAY, logging to LOG, and waits until it manages the
# screen.
start_openbox_on_display() {
    local log=$1
    openbox --sm-disable >"$log" 2>&1 &
    pids+=($!)
    wait_until 10 window_manager_running || fail "openbox did not start: $(cat "$log")"
}

# Whether a window manager has said on the root window that it runs.
window_manager_running() { [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *'window id'* ]]; }
