#!/usr/bin/env bash
# Runs the real sortdemo as a screen reader meets it: its own Xvfb server with
# openbox, its own D-Bus session with the accessibility bus
# (at-spi-bus-launcher) and the screen reader flag set, as a screen reader sets
# it. a11y_check.py reads the tree and the focus events with pyatspi. Anything
# the program prints on its error stream fails the test, except the
# platform's notices.
# Usage: run_a11y.sh SORTDEMO_BINARY
set -euo pipefail

binary=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [[ ${SORTDEMO_A11Y_SESSION:-} != inner ]]; then
    export SORTDEMO_A11Y_SESSION=inner
    exec dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi

test_name=a11y
# shellcheck source=common.sh
source "$here/common.sh"
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY
start_xvfb_display 1024x768x24 "$workdir/xvfb.log"
export DISPLAY=$xvfb_display
start_openbox_on_display "$workdir/openbox.log"

# What a screen reader does when it starts: the bus launcher comes up on
# demand, and every toolkit that asks learns that assistive technology is on.
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status ScreenReaderEnabled '<true>' >/dev/null ||
    fail "the accessibility bus did not start"

/usr/bin/python3 "$here/a11y_check.py" "$binary" "$workdir/app.log"

errors=$(grep -v -e '^This plugin does not support' -e '^qt\.qpa\.' "$workdir/app.log" || true)
[[ -z $errors ]] || fail "sortdemo printed on its error stream: $errors"
echo "a11y: the row, its moves and a box heard as expected, nothing printed"
