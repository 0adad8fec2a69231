#!/usr/bin/env bash
# Starts the real sortdemo under a file size limit (ulimit -f 16, which leaves
# the signal that limit raises as the system sets it) on its own Xvfb server,
# sorts 100 random values by direct exchange and saves the log over an
# existing file through the real save dialog. The log is larger than the
# limit: the program must stay alive and show the save failure box, and the
# old file must be intact. Keeps a screenshot of the box.
# Usage: run_file_size_limit.sh SORTDEMO_BINARY OUTPUT_DIR
set -euo pipefail

binary=$1
out=$2
mkdir -p "$out"
rm -f "$out"/file-size-limit.png

workdir=$(mktemp -d)
chmod 700 "$workdir"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$workdir"
}
trap cleanup EXIT

fail() {
    echo "e2e file size limit: FAIL: $*" >&2
    exit 1
}

export LANG=C.UTF-8 LC_ALL=C.UTF-8
export XDG_RUNTIME_DIR="$workdir"
export XDG_CONFIG_HOME="$workdir/config"
unset QT_QPA_PLATFORM

# shellcheck source=xserver.sh
source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_xvfb_display 1024x768x24 "$workdir/xvfb.log"
export DISPLAY=$xvfb_display

find_windows() {
    local name=$1 found=""
    for _ in $(seq 1 100); do
        found=$(xdotool search --onlyvisible --name "$name" 2>/dev/null || true)
        [[ -n $found ]] && break
        sleep 0.1
    done
    echo "$found"
}

client_value() { xwininfo -id "$window" | sed -n "s/^ *$1: *//p"; }

click_at() {
    xdotool mousemove --sync $(($(client_value 'Absolute upper-left X') + $1)) \
        $(($(client_value 'Absolute upper-left Y') + $2)) click 1
    sleep 0.3
}

target="$workdir/results.txt"
printf 'precious\n' >"$target"

# 16 blocks of 1 KiB; a 100-value direct exchange writes about 30 KB.
bash -c 'ulimit -f 16 && exec "$0"' "$binary" >"$workdir/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
window=$(find_windows '^Form1$' | head -1)
[[ -n $window ]] || fail "no window named Form1 appeared: $(cat "$workdir/app.log")"
xdotool windowfocus --sync "$window"
sleep 0.3

click_at 268 52 # "Действия", twice: a bare server may spend the first click on the focus
click_at 268 52
click_at 60 42 # the count field
xdotool type --delay 20 "100"
click_at 181 52 # "рандом"
click_at 61 124 # "Прямой обмен"
sleep 0.5

click_at 312 184 # "Сохранить в файл"
dialog=$(find_windows '^Сохранить результаты в файл...$' | head -1)
[[ -n $dialog ]] || fail "the save dialog did not appear"
sleep 0.5
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool type --delay 10 "$target"
xdotool key Return
# The dialog asks before replacing the file; "Нет" has the focus, "Да" is before it.
for _ in $(seq 1 50); do
    prompt=$(xdotool search --onlyvisible --name '^Сохранить результаты в файл...$' 2>/dev/null | grep -vx "$dialog" | head -1 || true)
    [[ -n $prompt ]] && break
    sleep 0.1
done
[[ -n $prompt ]] || fail "the dialog did not ask before replacing the file"
sleep 0.3
xdotool windowfocus --sync "$prompt" 2>/dev/null || true
xdotool key shift+Tab space

box=$(find_windows '^sortdemo$' | head -1)
kill -0 "$app_pid" 2>/dev/null || {
    status=0
    wait "$app_pid" || status=$?
    fail "sortdemo ended with status $status during the save"
}
[[ -n $box ]] || fail "no box came after the save"
sleep 0.5
import -window root "$out/file-size-limit.png"
[[ $(cat "$target") == precious ]] || fail "the old file changed: $(head -c 80 "$target")"
leftover=$(find "$workdir" -maxdepth 1 -name 'results.txt?*' | head -1)
[[ -z $leftover ]] || fail "the save left $leftover behind"

xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
sleep 0.3
kill -0 "$app_pid" 2>/dev/null || fail "sortdemo ended after the box"
echo "e2e file size limit: the save past the limit showed a box, the old file is intact; screenshot in $out"
