#!/usr/bin/env bash
# A manual check by ear, not part of the test command: runs the real sortdemo
# under Orca on its own Xvfb (openbox) and D-Bus session, speech sent to a
# null ALSA device so that speech-dispatcher answers at once, types what a
# pupil would (start, fill by hand, moves in the row, random fill, a refused
# count and its box, a direct exchange and its log read line by line with
# Down, Up and Ctrl+End) and prints what Orca said: the speech lines of its
# debug log. Needs the packages orca and speech-dispatcher-espeak-ng.
# Usage: listen_with_orca.sh SORTDEMO_BINARY [OUTPUT_DIR]
set -euo pipefail

binary=$1
out=${2:-$PWD/orca-check}

# shellcheck source=session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
run_in_own_session SORTDEMO_ORCA_SESSION "${BASH_SOURCE[0]}" "$binary" "$out"

mkdir -p "$out"
test_name=orca
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cleanup() {
    local pid file
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    # speech-dispatcher detaches from Orca; it leaves its process id here.
    while IFS= read -r file; do kill "$(cat "$file")" 2>/dev/null || true; done < <(find "$workdir" -name '*.pid')
    rm -rf "$workdir"
}
trap cleanup EXIT

export HOME="$workdir/home" XDG_RUNTIME_DIR="$workdir/run" XDG_CONFIG_HOME="$workdir/config" XDG_DATA_HOME="$workdir/data"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher"
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
{ cat /etc/speech-dispatcher/speechd.conf; echo 'AudioOutputMethod "alsa"'; } >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
unset QT_QPA_PLATFORM

start_xvfb_display 1024x768x24 "$workdir/xvfb.log"
export DISPLAY=$xvfb_display
start_openbox_on_display "$workdir/openbox.log"

orca --debug-file="$out/orca-debug.txt" >"$workdir/orca.log" 2>&1 &
pids+=($!)
sleep 6
"$binary" >"$out/sortdemo-errors.txt" 2>&1 &
pids+=($!)
sleep 4
xdotool windowactivate --sync "$(xdotool search --name '^Form1$' | head -1)" 2>/dev/null || true
sleep 3

say() { echo "=== $1" >>"$out/steps.txt"; date +%H:%M:%S.%N >>"$out/steps.txt"; }
key() { xdotool key --delay 150 "$@"; sleep 2.5; }
typed() { xdotool type --delay 100 -- "$1"; sleep 1.5; }
: >"$out/steps.txt"

say 'count field, 5, fill by hand, back into the row'
key ctrl+Tab; key Tab; key Tab; typed 5; key shift+Tab shift+Tab; key Return; key shift+Tab
say 'moves in the row'
typed 54; key Tab; typed -7; key shift+Tab; key shift+Tab; key Tab Tab
say 'Left out of the cell and Right back'
key Left; key Left; key Right
say 'random fill, back into the row, moves'
key ctrl+Tab; key Tab; key Return; key shift+Tab shift+Tab; key Tab; key Tab
say 'a refused count: its box'
key ctrl+Tab; key Tab; key Tab; key ctrl+a; typed 0; key shift+Tab shift+Tab; key Return; sleep 2; key Return
say 'five random values, the actions, a direct exchange, Ctrl+Shift+Tab into its log'
key ctrl+a; typed 5; key shift+Tab; key Return; key Tab; key Tab; key Tab; key Return
key Tab; key ctrl+Tab; key Tab; key Return; key ctrl+shift+Tab; key ctrl+shift+Tab; key ctrl+shift+Tab; sleep 3
say 'in the log: Down, Down, Up, Ctrl+End, Up'
key Down; key Down; key Up; key ctrl+End; sleep 3; key Up; sleep 8

grep 'SPEECH OUTPUT' "$out/orca-debug.txt" | tee "$out/speech.txt"
echo "orca: what it said is in $out/speech.txt, the steps' times in $out/steps.txt," \
    "what sortdemo printed in $out/sortdemo-errors.txt"
