#!/usr/bin/env bash
# Runs a check of the real sortdemo on the AT-SPI bus, as a screen reader
# meets the program: its own Xvfb server with openbox, its own D-Bus session
# (session.sh: with its own home and runtime folder) with the accessibility
# bus (at-spi-bus-launcher) and the screen reader flag set, as a screen
# reader sets it. The check (a11y_check.py: the form, the
# row, a box and the log; steps_e2e.py and steps_a11y.py: the step window;
# compare_e2e.py: the comparison of the methods)
# starts the program and reads and drives it with pyatspi and xdotool; it is
# given the binary, the further arguments and where the program's error
# stream goes. Anything the program prints there fails the test, except the
# platform's notices.
# The screen is 1024x768 unless SORTDEMO_A11Y_SCREEN names another size.
# Usage: run_a11y.sh CHECK.py SORTDEMO_BINARY [ARGUMENTS...]
set -euo pipefail

check=$1
binary=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source=session.sh
source "$here/session.sh"
run_in_own_session SORTDEMO_A11Y_SESSION "${BASH_SOURCE[0]}" "$@"

test_name=$(basename "$check" .py)
# shellcheck source=common.sh
source "$here/common.sh"
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY
start_xvfb_display "${SORTDEMO_A11Y_SCREEN:-1024x768x24}" "$workdir/xvfb.log"
export DISPLAY=$xvfb_display
start_openbox_on_display "$workdir/openbox.log"

start_screen_reader_session

/usr/bin/python3 "$here/$check" "$binary" "${@:3}" "$workdir/app.log"

errors=$(grep -v -e '^This plugin does not support' -e '^qt\.qpa\.' "$workdir/app.log" || true)
[[ -z $errors ]] || fail "sortdemo printed on its error stream: $errors"
echo "$test_name: nothing printed"
