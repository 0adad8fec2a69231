#!/usr/bin/env bash
# Runs the real sortdemo's step window on its own Xvfb server under openbox
# and its own D-Bus session with the accessibility bus, the screen reader
# flag set: "e2e" sorts a row with the mouse and the keys and keeps
# screenshots (steps_e2e.py), "a11y" listens as a screen reader does
# (steps_a11y.py). The checks find the window's objects on the accessibility
# bus. Anything the program prints on its error stream fails the test,
# except the platform's notices.
# Usage: run_steps.sh e2e|a11y SORTDEMO_BINARY [OUTPUT_DIR]
set -euo pipefail

mode=$1
binary=$2
out=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [[ ${SORTDEMO_STEPS_SESSION:-} != inner ]]; then
    export SORTDEMO_STEPS_SESSION=inner
    exec dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi

test_name=steps-$mode
# shellcheck source=common.sh
source "$here/common.sh"
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY
start_xvfb_display 1024x768x24 "$workdir/xvfb.log"
export DISPLAY=$xvfb_display
start_openbox_on_display "$workdir/openbox.log"

gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status ScreenReaderEnabled '<true>' >/dev/null ||
    fail "the accessibility bus did not start"

case $mode in
e2e)
    [[ -n $out ]] || fail "no folder for the screenshots"
    mkdir -p "$out"
    rm -f "$out"/steps-*.png
    /usr/bin/python3 "$here/steps_e2e.py" "$binary" "$out" "$workdir/app.log"
    ;;
a11y)
    /usr/bin/python3 "$here/steps_a11y.py" "$binary" "$workdir/app.log"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac

errors=$(grep -v -e '^This plugin does not support' -e '^qt\.qpa\.' "$workdir/app.log" || true)
[[ -z $errors ]] || fail "sortdemo printed on its error stream: $errors"
echo "$test_name: passed, nothing printed"
