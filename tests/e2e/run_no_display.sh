#!/usr/bin/env bash
# Starts the real sortdemo from a shell with no display at all, and with an X
# display that no server answers: it must say in Russian on standard error
# how to name a display and end with status 1, never with Qt's abort (134)
# and a core dump; --help, --version and a mistake need no display.
# Usage: run_no_display.sh SORTDEMO_BINARY
set -euo pipefail

binary=$(realpath "$1")

test_name="e2e no display"
case_name=none
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
describe_case() { echo "$case_name"; }
unset DISPLAY XDG_SESSION_TYPE QT_SCALE_FACTOR
# A core of a crash would land here, where it can be seen.
cd "$workdir"
ulimit -c unlimited 2>/dev/null || true

# Runs the program; its status in $status, standard error in err, output in out.
run() {
    status=0
    "$binary" "$@" >"$workdir/out" 2>"$workdir/err" </dev/null || status=$?
}
expect_status() { ((status == $1)) || fail "status $status, not $1: $(cat "$workdir/err")"; }
expect_err() { grep -qF -- "$1" "$workdir/err" || fail "standard error lacks «$1»: $(cat "$workdir/err")"; }

how_to_name='DISPLAY (например, DISPLAY=:0 sortdemo), переменной WAYLAND_DISPLAY'

case_name="no DISPLAY, no WAYLAND_DISPLAY"
run
expect_status 1
expect_err 'sortdemo: не найден дисплей, на котором можно открыть окно.'
expect_err "$how_to_name"
# The message comes first, Qt's own reasons after it.
[[ $(head -n 1 "$workdir/err") == 'sortdemo: не найден дисплей'* ]] || fail "first line: $(head -n 1 "$workdir/err")"

case_name="no display, a file named"
printf '1 2 3\n' >"$workdir/data.txt"
run --scale 2 "$workdir/data.txt"
expect_status 1
expect_err 'sortdemo: не найден дисплей'

# An X display number no server listens on.
free=''
for n in $(seq 917 999); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { free=$n; break; }
done
[[ -n $free ]] || fail "no free display number"
case_name="DISPLAY=:$free unanswered"
DISPLAY=:$free run
expect_status 1
expect_err "sortdemo: не удалось подключиться к дисплею «:$free»."
expect_err "$how_to_name"

case_name="-platform xcb without a display"
run -platform xcb
expect_status 1
expect_err 'sortdemo: не найден дисплей'

for option in --help --version; do
    case_name="$option without a display"
    run "$option"
    expect_status 0
    [[ -s $workdir/out && ! -s $workdir/err ]] || fail "out: $(cat "$workdir/out") err: $(cat "$workdir/err")"
done
case_name="--help names --scale"
run --help
grep -qF -- '--scale F' "$workdir/out" || fail "$(cat "$workdir/out")"

for value in 0.5 5 abc 1,5; do
    case_name="--scale $value without a display"
    run --scale "$value"
    expect_status 1
    expect_err "sortdemo: масштаб «$value» не подходит: нужно число от 1 до 4"
done

case_name="no core left"
compgen -G "$workdir/core*" >/dev/null && fail "a core dump was written"
echo "e2e no display: PASS"
