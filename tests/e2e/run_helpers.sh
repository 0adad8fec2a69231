#!/usr/bin/env bash
# The end-to-end tests' own helpers, with stand-ins for the X servers where a
# fault cannot be had from the real ones on demand:
#  - Xvfb's display number is read whole also when the reader meets it in
#    two parts, as a shell kept off the processor between the bytes of
#    Xvfb's one write does (the real Xvfb behind a stand-in that splits it);
#  - an X server or window manager that gives up, or hangs, is reported with
#    what it was doing: ended with its status, or still running with its
#    state and its children, and its log;
#  - the real program blocked connecting to an X display that never takes
#    the connection has its plugin loaded and sleeps, yet does not count as
#    waiting in its event loop; on the offscreen platform it does.
# Usage: run_helpers.sh SORTDEMO_BINARY
set -euo pipefail

binary=$1
test_name="e2e helpers"
case=setup
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
describe_case() { echo "$case"; }

command -v Xvfb >/dev/null || fail "Xvfb is not installed (Debian package xvfb)"
stand_ins=$workdir/bin
mkdir -p "$stand_ins"

# Writes the stand-in NAME with the body given on standard input.
stand_in() {
    {
        echo '#!/usr/bin/env bash'
        cat
    } >"$stand_ins/$1"
    chmod +x "$stand_ins/$1"
}

# What START (a function of xserver.sh with its arguments) prints on its
# error stream when it gives up, run with the stand-ins first on the PATH,
# no display named and a deadline of DEADLINE seconds; empty when it came up.
given_up() {
    local deadline=$1
    shift
    (
        trap stop_all EXIT
        unset DISPLAY
        # shellcheck disable=SC2030 # the stand-ins stand in for this case only
        PATH=$stand_ins:$PATH
        xserver_deadline=$deadline
        { "$@" >/dev/null; } 2>&1
    ) || true
}

case="display number in two parts"
stand_in Xvfb <<'END'
# The real Xvfb (the next on the PATH), whose display number is handed on in
# two writes: the digits, then, a moment later, the line end.
PATH=${PATH#"$(dirname "$0")":}
args=() fd=""
while (($# > 0)); do
    if [[ $1 == -displayfd ]]; then
        fd=$2
        shift 2
    else
        args+=("$1")
        shift
    fi
done
number=$(mktemp)
Xvfb -displayfd 3 "${args[@]}" 3>"$number" &
server=$!
trap 'kill $server; rm -f "$number"' EXIT
trap 'exit 143' TERM
until [[ $(cat "$number"; echo .) == *$'\n'. ]]; do sleep 0.05; done
printf '%s' "$(head -1 "$number")" >&"$fd"
sleep 0.3
printf '\n' >&"$fd"
wait $server
END
(
    trap stop_all EXIT
    # shellcheck disable=SC2031 # the stand-in stands in for this case only
    PATH=$stand_ins:$PATH
    start_xvfb_display 640x480x24 "$workdir/xvfb-split.log"
    DISPLAY=$xvfb_display xprop -root >/dev/null || fail "the display $xvfb_display read does not answer"
)
echo "e2e helpers: $case: the display read whole"

case="Xvfb that ends"
stand_in Xvfb <<'END'
echo "Fatal server error: no screens found" >&2
exit 1
END
said=$(given_up 30 start_xvfb_display 640x480x24 "$workdir/xvfb-ends.log")
[[ $said == *'Xvfb (pid '*') has ended with status 1; its log: Fatal server error: no screens found'* ]] ||
    fail "not told that Xvfb ended, with its status and log: $said"
echo "e2e helpers: $case, told: ${said#*"): "}"

case="Xvfb that hangs"
ln -sf "$(command -v sleep)" "$stand_ins/xkbcomp"
stand_in Xvfb <<'END'
xkbcomp 600 &
compiler=$!
trap 'kill $compiler' EXIT
trap 'exit 143' TERM
wait $compiler
END
said=$(given_up 2 start_xvfb_display 640x480x24 "$workdir/xvfb-hangs.log")
[[ $said == *'Xvfb (pid '*') still runs after 2 s, in state S, '*'; its child xkbcomp 600 (pid '*') in state S'* ]] ||
    fail "not told that Xvfb still runs, with the child it waits for: $said"
echo "e2e helpers: $case, told: ${said#*"): "}"

case="openbox that ends"
stand_in openbox <<'END'
echo "Openbox-Message: Failed to open the display from the DISPLAY environment variable." >&2
exit 2
END
said=$(given_up 30 start_openbox_on_display "$workdir/openbox-ends.log")
[[ $said == *'openbox (pid '*') has ended with status 2; its log: Openbox-Message: Failed to open the display'* ]] ||
    fail "not told that openbox ended, with its status and log: $said"
echo "e2e helpers: $case, told: ${said#*"): "}"

case="openbox that never manages"
stand_in openbox <<'END'
exec sleep 600
END
said=$(given_up 2 start_openbox_on_display "$workdir/openbox-hangs.log")
[[ $said == *'openbox (pid '*') still runs after 2 s, in state S, '*'; its log is empty'* ]] ||
    fail "not told that openbox still runs: $said"
echo "e2e helpers: $case, told: ${said#*"): "}"

case="program connecting"
# An X display whose listening socket (Linux's abstract one, which libxcb
# tries first) has its queue full: a connection to it waits in connect.
python3 -c '
import socket, time
for number in range(6000, 7000):
    name = "\0/tmp/.X11-unix/X%d" % number
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        server.bind(name)
    except OSError:
        continue
    server.listen(0)
    filler = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    filler.setblocking(False)
    filler.connect(name)
    print(number, flush=True)
    time.sleep(600)
' >"$workdir/full-display" &
pids+=($!)
wait_until 10 grep -qs . "$workdir/full-display" || fail "no X display with a full queue could be made"
DISPLAY=":$(cat "$workdir/full-display")" QT_QPA_PLATFORM=xcb "$binary" >"$workdir/app-connecting.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
# The plugin is loaded and the program sleeps, in connect: what the helper
# once took for a program waiting in its event loop.
connect_call=$(syscall_numbers connect)
[[ -n $connect_call ]] || fail "the C library's headers give no number for connect"
connecting() {
    local call
    grep -q '/libqxcb\.so' "/proc/$app_pid/maps" && read -r call _ <"/proc/$app_pid/syscall" &&
        [[ $call == "$connect_call" ]] &&
        [[ $(process_state "$app_pid") == 'in state S,'* ]]
}
wait_until 30 connecting || fail "sortdemo did not come to wait in connect: $(cat "/proc/$app_pid/syscall")"
! waits_in_event_loop "$app_pid" xcb || fail "a program waiting in connect counts as waiting in its event loop"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
echo "e2e helpers: $case: waiting in connect with the plugin loaded is not waiting in the event loop"

case="program on offscreen"
QT_QPA_PLATFORM=offscreen "$binary" >"$workdir/app-offscreen.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
wait_until 30 waits_in_event_loop "$app_pid" offscreen ||
    fail "sortdemo on offscreen never waited in its event loop: $(cat "$workdir/app-offscreen.log")"
echo "e2e helpers: $case: waits in its event loop"
echo "e2e helpers: the X servers' starts and the program's readiness checked"
