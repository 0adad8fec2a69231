#!/usr/bin/env bash
# Starts the real sortdemo under a file size limit (ulimit -f 16, which leaves
# the signal that limit raises as the system sets it) on its own Xvfb server,
# sorts 100 random values by direct exchange and saves the log over an
# existing file through the real save dialog. The log is larger than the
# limit: the program must stay alive and show the save failure box, and the
# old file must be intact. Keeps a screenshot of the box. The sort's log is
# read from the accessibility tree, in a D-Bus session of the script's own.
# Usage: run_file_size_limit.sh SORTDEMO_BINARY OUTPUT_DIR
set -euo pipefail

binary=$1
out=$2
mkdir -p "$out"
rm -f "$out"/file-size-limit.png

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=session.sh
source "$here/session.sh"
run_in_own_session SORTDEMO_E2E_SESSION "${BASH_SOURCE[0]}" "$@"

test_name="e2e file size limit"
# shellcheck source=common.sh
source "$here/common.sh"
start_screen_reader_session
start_xvfb_display 1024x768x24 "$workdir/xvfb.log"
export DISPLAY=$xvfb_display

expanded() { (($(client_value Height) > 150)); }

# The replace prompt: a second window with the save dialog's title.
replace_prompt() {
    xdotool search --onlyvisible --name '^Сохранить результаты в файл...$' 2>/dev/null | grep -vx "$dialog" | head -1
}

# Whether the save dialog's name field has the focus: its caret, drawn only
# in the focused field of the active window, blinks at the field's start.
# Keys typed before that still reach the field, but Qt's dialog, finding a
# file for the name typed so far, then writes that file's name over it.
name_field_focused() {
    local height crop first
    height=$(xwininfo -id "$dialog" | sed -n 's/^ *Height: *//p')
    crop="12x16+104+$((height - 61))"
    first=$(part_pixels "$dialog" "$crop")
    wait_until 2 part_differs "$dialog" "$crop" "$first"
}

target="$workdir/results.txt"
printf 'precious\n' >"$target"

# 16 blocks of 1 KiB; a 100-value direct exchange writes about 30 KB.
bash -c 'ulimit -f 16 && exec "$0"' "$binary" >"$workdir/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
window=$(find_window '^Form1$')
[[ -n $window ]] || fail "no window named Form1 appeared: $(cat "$workdir/app.log")"
xdotool windowfocus --sync "$window"

click_until_it_takes 268 52 expanded || wait_until 10 expanded || fail "\"Действия\" did not show the actions"
# The clicks below go where the actions are drawn.
wait_until 10 drawn_while_idle "$app_pid" "$window" 113x25+256+216 || fail "the expanded window did not draw its actions"
click_at 60 42 # the count field
xdotool type --delay 20 "100"
click_at 181 52 # "рандом"
click_at 61 124 # "Прямой обмен"
wait_until 30 log_written || fail "the sort wrote no log: $form_state"

click_at 312 184 # "Сохранить в файл"
dialog=$(find_window '^Сохранить результаты в файл...$')
[[ -n $dialog ]] || fail "the save dialog did not appear"
wait_until 10 viewable "$dialog" || fail "the save dialog did not show"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
wait_until 20 name_field_focused || fail "the save dialog's name field never had the focus"
xdotool type --delay 10 "$target"
xdotool key Return
# The dialog asks before replacing the file; "Нет" has the focus, "Да" is before it.
wait_until 30 replace_prompt >/dev/null || { import -window root /tmp/fsl-fail-$$.png; xwininfo -root -tree > /tmp/fsl-tree-$$.txt; fail "the dialog did not ask before replacing the file"; }
prompt=$(replace_prompt)
wait_until 10 viewable "$prompt" || fail "the replace prompt did not show"
xdotool windowfocus --sync "$prompt" 2>/dev/null || true
xdotool key shift+Tab space

box=$(find_window '^sortdemo$')
kill -0 "$app_pid" 2>/dev/null || {
    status=0
    wait "$app_pid" || status=$?
    fail "sortdemo ended with status $status during the save"
}
[[ -n $box ]] || fail "no box came after the save"
wait_until 10 viewable "$box" || fail "the box after the save did not show"
wait_until 10 drawn_while_idle "$app_pid" "$box" || fail "the box after the save was not drawn, the program $(process_state "$app_pid")"
import -window root "$out/file-size-limit.png"
[[ $(cat "$target") == precious ]] || fail "the old file changed: $(head -c 80 "$target")"
leftover=$(find "$workdir" -maxdepth 1 -name 'results.txt?*' | head -1)
[[ -z $leftover ]] || fail "the save left $leftover behind"

answer_window "$box" '^sortdemo$' Return || fail "the box did not close on Return"
kill -0 "$app_pid" 2>/dev/null || fail "sortdemo ended after the box"
echo "e2e file size limit: the save past the limit showed a box, the old file is intact; screenshot in $out"
