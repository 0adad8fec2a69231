# shellcheck shell=bash
# The X servers of the end-to-end tests, sourced through common.sh. A script
# that sources this keeps the pids it starts in its array `pids` (to end them
# when it exits) and defines fail MESSAGE and wait_until.

# How long a server may take to come up, in seconds: the tests share a
# loaded machine of two cores.
xserver_deadline=30

# Whether the process PID runs: it is there and has not ended (a process
# that has ended stays a zombie until the shell collects it).
process_runs() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [[ ${stat%% *} != Z ]]
}

# Sets process_report to what the process PID, a NAME that did not come up
# within xserver_deadline, is doing: still running (its state, where it
# waits in the kernel and what its children run, such as Xvfb's xkbcomp or
# weston's Xwayland, and where they wait) or ended, with its status; then
# what its LOG holds. Not in a command substitution: only this shell may
# collect the status of its children.
report_process() {
    local name=$1 pid=$2 log=$3 status=0 stat fields parent child children=""
    if process_runs "$pid"; then
        for stat in /proc/[0-9]*/stat; do
            fields=$(cat "$stat" 2>/dev/null) || continue
            fields=${fields##*) }
            read -r _ parent _ <<<"$fields"
            [[ $parent == "$pid" ]] || continue
            child=${stat%/stat}
            child=${child#/proc/}
            children+="; its child $(tr '\0' ' ' <"/proc/$child/cmdline" 2>/dev/null)(pid $child) $(process_state "$child")"
        done
        process_report="$name (pid $pid) still runs after ${xserver_deadline} s, $(process_state "$pid")$children"
    else
        wait "$pid" 2>/dev/null || status=$?
        process_report="$name (pid $pid) has ended with status $status"
    fi
    if [[ -s $log ]]; then
        process_report+="; its log: $(cat "$log")"
    else
        process_report+="; its log is empty"
    fi
}

# A running process's state and where it waits, as the kernel tells them.
process_state() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    stat=${stat##*) }
    echo "in state ${stat%% *}, waiting in $(cat "/proc/$1/wchan" 2>/dev/null || echo '?')"
}

# Whether FILE holds a display number that Xvfb has finished writing: the
# digits and the line end it writes after them.
display_number_written() {
    local text
    text=$(
        cat "$1"
        echo .
    )
    [[ $text =~ ^[0-9]+$'\n'\.$ ]]
}

# Whether the process PID has ended, or CHECK (a command with its arguments)
# holds: a server that has ended is not waited for.
holds_or_ended() {
    local pid=$1
    shift
    ! process_runs "$pid" || "$@"
}

# Starts Xvfb with a screen of SIZE (WIDTHxHEIGHTxDEPTH) on a display it picks
# itself, logging to LOG, and sets xvfb_display to that display (":N"). It
# does not reset when its last client goes: a program started right after
# another has ended would meet the server resetting and could not connect.
# Xvfb writes the number into a file, read once the line is complete. Not
# into a pipe read with a timeout: a read that times out after taking the
# digits (the shell kept off the processor past its timeout, on a loaded
# machine) leaves only the line end to the next read, and the number is
# lost although Xvfb runs.
start_xvfb_display() {
    local size=$1 log=$2 number="$2.display" displayfd pid
    : >"$number"
    exec {displayfd}>"$number"
    Xvfb -displayfd "$displayfd" -screen 0 "$size" -nolisten tcp -noreset >"$log" 2>&1 &
    pid=$!
    pids+=("$pid")
    exec {displayfd}>&-
    wait_until "$xserver_deadline" holds_or_ended "$pid" display_number_written "$number" || true # told just below
    if ! display_number_written "$number"; then
        report_process Xvfb "$pid" "$log"
        fail "Xvfb named no display (it wrote '$(cat "$number")'): $process_report"
    fi
    # shellcheck disable=SC2034 # read by the script that sources this
    xvfb_display=":$(head -1 "$number")"
}

# Starts openbox on $DISPLAY, logging to LOG, and waits until it manages the
# screen.
start_openbox_on_display() {
    local log=$1 pid
    openbox --sm-disable >"$log" 2>&1 &
    pid=$!
    pids+=("$pid")
    wait_until "$xserver_deadline" holds_or_ended "$pid" window_manager_running || true # told just below
    if ! window_manager_running; then
        report_process openbox "$pid" "$log"
        fail "openbox did not manage the screen: $process_report"
    fi
}

# Whether a window manager has said on the root window that it runs.
window_manager_running() { [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *'window id'* ]]; }
