#!/usr/bin/env bash
# Listens to a window of the program with the real Orca: its own Xvfb server with
# openbox and its own D-Bus session and accessibility bus (session.sh),
# speech-dispatcher speaking to a null ALSA device, and Orca writing its
# debug log to a terminal, where Python writes line by line, so that every
# speech line is there the moment it is spoken. The driver (steps_orca.py,
# the step window; form_orca.py, the main window) drives it by keys and
# waits for what Orca speaks. A failure prints the speech
# heard; anything the program printed on its error stream fails the test,
# except the platform's notices. SORTDEMO_KEEP_ORCA names a folder to keep
# the work folder in, Orca's whole log with it.
# Usage: run_orca.sh SORTDEMO_BINARY DRIVER
set -euo pipefail

binary=$1
driver=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source=session.sh
source "$here/session.sh"
run_in_own_session SORTDEMO_ORCA_SESSION "${BASH_SOURCE[0]}" "$@"

test_name=orca
# shellcheck source=common.sh
source "$here/common.sh"
# Orca is ended by its own process id and waited for: a second Orca of the
# same user refuses to start while the first runs. speech-dispatcher
# detaches from Orca; it leaves its process id in the runtime folder, the
# work folder here.
stop_orca() {
    local pid file
    if [[ -s $workdir/orca.pid ]]; then
        pid=$(cat "$workdir/orca.pid")
        kill "$pid" 2>/dev/null || true
        wait_until 30 eval "! kill -0 $pid 2>/dev/null" || kill -KILL "$pid" 2>/dev/null || true
    fi
    while IFS= read -r file; do kill "$(cat "$file")" 2>/dev/null || true; done < <(find "$workdir" -name '*.pid' ! -name orca.pid)
}
trap 'stop_orca; stop_all; [[ -n ${SORTDEMO_KEEP_ORCA:-} ]] && cp -r "$workdir" "$SORTDEMO_KEEP_ORCA"; rm -rf "$workdir"' EXIT

# Another Orca of this user, a desktop's or a manual check's, keeps Orca
# from starting; one just ending goes within the wait.
no_other_orca() { ! pgrep -u "$(id -u)" -x orca >/dev/null; }
wait_until 60 no_other_orca ||
    fail "another Orca of this user runs (pid $(pgrep -u "$(id -u)" -x orca | tr '\n' ' ')); Orca does not start beside it"

export XDG_DATA_HOME="$workdir/data"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
{ cat /etc/speech-dispatcher/speechd.conf; echo 'AudioOutputMethod "alsa"'; } >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
unset QT_QPA_PLATFORM QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY

start_xvfb_display 1024x768x24 "$workdir/xvfb.log"
export DISPLAY=$xvfb_display
start_openbox_on_display "$workdir/openbox.log"
start_screen_reader_session

speech="$workdir/orca-debug.txt"
# The shell script starts leaves its process id, which Orca takes over.
# shellcheck disable=SC2016 # expanded by that shell
ORCA_PID_FILE="$workdir/orca.pid" script -qfec 'echo $$ >"$ORCA_PID_FILE"; exec orca --debug-file=/dev/stdout' \
    "$speech" >/dev/null 2>&1 </dev/null &
pids+=($!)
orca_spoke() { grep -q "SPEECH OUTPUT: 'Screen reader on" "$speech" 2>/dev/null; }
orca_ended() { [[ -s $workdir/orca.pid ]] && ! kill -0 "$(cat "$workdir/orca.pid")" 2>/dev/null; }
wait_until 120 eval 'orca_spoke || orca_ended' && orca_spoke ||
    fail "Orca did not start; its log ends: $(tail -5 "$speech" 2>/dev/null)"

/usr/bin/python3 "$here/$driver" "$binary" "$speech" "$workdir/app.log"

# Qt 6.4 waits a fixed 100 ms for a screen reader to pass each key on and
# says so when Orca takes longer, as it does on a loaded machine, and again
# when Orca's late answer comes; the key still arrives.
errors=$(grep -v -e '^This plugin does not support' -e '^qt\.qpa\.' -e '^QSpiApplication::keyEventError ' \
    -e '^QSpiApplication::notifyKeyboardListenerCallback with no queued key called' "$workdir/app.log" || true)
[[ -z $errors ]] || fail "sortdemo printed on its error stream: $errors"
echo "$test_name: nothing printed"
