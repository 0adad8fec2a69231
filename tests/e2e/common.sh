# shellcheck shell=bash
# What every end-to-end script starts from, sourced by each after it sets
# test_name: a private work folder, removed at exit; the processes it starts,
# kept in `pids` and ended at exit (stop_all ends them sooner); fail MESSAGE,
# which names the case a script's describe_case prints; an environment in the
# plain C.UTF-8 locale with the program's settings kept in the work folder;
# and waits that poll for a state until a deadline.
# It also sources xserver.sh, the X servers the scripts start.

workdir=$(mktemp -d)
chmod 700 "$workdir"
pids=()
stop_all() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    pids=()
}
trap 'stop_all; rm -rf "$workdir"' EXIT

# Prints the case that runs, for fail's message; a script redefines it.
describe_case() { :; }

fail() {
    local where
    where=$(describe_case)
    echo "${test_name:-e2e}: FAIL${where:+ ($where)}: $*" >&2
    exit 1
}

# A locale that names no language, as on a machine set up in English or not
# at all: the program's texts must be Russian all the same. The dialogs
# remember folders in the user's configuration: the test's are kept apart.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export XDG_RUNTIME_DIR="$workdir"
export XDG_CONFIG_HOME="$workdir/config"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# Runs COMMAND with its arguments every tenth of a second until it succeeds,
# for up to SECONDS; returns 1 if it never did. The deadlines are generous:
# the tests share a loaded machine of two cores.
wait_until() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# A value xwininfo gives of the program's window $window (its client area's
# position on the screen, its size). A script whose window is on another
# display defines its own.
client_value() { xwininfo -id "$window" | sed -n "s/^ *$1: *//p"; }

# Clicks at a point of the window's client area. The program takes the
# click before any later input; what it does is waited for where it matters.
# A script that must move the pointer otherwise defines its own.
click_at() {
    xdotool mousemove --sync $(($(client_value 'Absolute upper-left X') + $1)) \
        $(($(client_value 'Absolute upper-left Y') + $2)) click 1
}

# Clicks at X Y until CHECK (a command with its arguments) holds, at most
# three times, each given three seconds: an X server without a window
# manager, or a loaded machine, may spend the first click on giving the
# window the focus. Returns 1 if it never held.
click_until_it_takes() {
    local x=$1 y=$2
    shift 2
    local _
    for _ in 1 2 3; do
        click_at "$x" "$y"
        wait_until 3 "$@" && return 0
    done
    return 1
}

# Whether the X window is mapped and viewable.
viewable() { [[ $(xwininfo -id "$1" 2>/dev/null) == *'Map State: IsViewable'* ]]; }

# What a part of a window (WIDTHxHEIGHT+X+Y; all of it when empty) shows,
# as a checksum.
part_pixels() { import -window "$1" ${2:+-crop "$2" +repage} -depth 8 rgb:- | md5sum; }
# Whether that part no longer shows what the checksum LOOKED (from
# part_pixels) says.
part_differs() { [[ $(part_pixels "$1" "$2") != "$3" ]]; }

# Whether the program PID has drawn its window WINDOW, or the PART of it
# (as for part_pixels), as it stands: the part looks the same before and
# after a look at the program waiting in its event loop, which Qt enters only
# once it has painted what it was asked to, and shows more than one colour
# (what is not drawn yet shows black).
drawn_while_idle() {
    local pid=$1 window=$2 part=${3:-} first
    first=$(part_pixels "$window" "$part")
    waits_in_event_loop "$pid" xcb && [[ $(part_pixels "$window" "$part") == "$first" ]] &&
        (($(import -window "$window" ${part:+-crop "$part" +repage} -format '%k' info:) > 1))
}

# Whether a visible window's name matches the pattern.
window_shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
window_gone() { ! window_shown "$1"; }

# Answers the shown window WINDOW, named by PATTERN, with KEY as a person
# would: gives it the focus, presses the key and waits until no window of
# that name shows; returns 1 if one still does.
answer_window() {
    local window=$1 pattern=$2 key=$3
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key "$key"
    wait_until 30 window_gone "$pattern"
}

# The first visible window whose name matches the pattern, once there is one
# (empty after 30 seconds without).
find_window() {
    wait_until 30 window_shown "$1" || return 0
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true
}

# The numbers the system calls NAMES have on this machine, as
# /proc/PID/syscall gives them, one a line, from the C library's headers:
# they differ from one architecture to another, and some (poll) exist on some
# only.
syscall_numbers() {
    printf '#include <sys/syscall.h>\n%s\n' "$(printf 'SYS_%s ' "$@")" | cpp -P - | tail -n 1 | tr ' ' '\n' |
        grep -E '^[0-9]+$'
}
event_loop_calls=" $(syscall_numbers poll ppoll | tr '\n' ' ')"
[[ $event_loop_calls != " " ]] || fail "the C library's headers give no number for poll or ppoll"

# Whether the process PID waits in Qt's event loop with its platform plugin
# NAME (offscreen, xcb, wayland) loaded: its main thread sleeps in poll or
# ppoll, where the loop waits. A program
# still connecting to its display also sleeps with the plugin loaded, but in
# connect; one whose server took the connection and never answers waits for
# that answer in poll as well, so where the program has a window to show,
# its drawing is waited for too (window_drawn, or the Wayland surface's
# buffer).
waits_in_event_loop() {
    local pid=$1 plugin=$2 stat call
    grep -q "/libq${plugin}[^/]*\\.so" "/proc/$pid/maps" 2>/dev/null || return 1
    stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [[ ${stat%% *} == S ]] || return 1
    read -r call _ <"/proc/$pid/syscall" 2>/dev/null || return 1
    [[ $event_loop_calls == *" $call "* ]]
}

# Whether the X window shows what its program drew: it is mapped and holds
# more than one colour. A window the program has not painted yet, which it
# does from its event loop, shows one.
window_drawn() {
    viewable "$1" && (($(import -window "$1" -format '%k' info: 2>/dev/null || echo 0) > 1))
}

# shellcheck source=xserver.sh
source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
