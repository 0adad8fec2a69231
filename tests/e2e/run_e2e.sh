#!/usr/bin/env bash
# Starts the real sortdemo on its own Xvfb server, once without a window
# manager and once under openbox, drives it with xdotool like a person would,
# checks the window's outer geometry, its icon and the keyboard, and keeps
# screenshots of both states and of the open dialog. What the form holds is
# read from its accessibility tree (form_state.py, in a D-Bus session of the
# script's own), what it shows from its pixels. It also starts the
# program with a good, a bad and a missing data file and with -style, and,
# without any display, with --help, --version, a wrong option and -platform.
# Anything the program prints on its error stream fails the test, except the
# platform's notices.
# Usage: run_e2e.sh SORTDEMO_BINARY OUTPUT_DIR
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=session.sh
source "$here/session.sh"
run_in_own_session SORTDEMO_E2E_SESSION "${BASH_SOURCE[0]}" "$@"

# Absolute: some starts run in the work folder.
binary=$(realpath -- "$1")
out=$(realpath -m -- "$2")
mkdir -p "$out"
# Only this test's own: the others keep theirs in the same folder, and may be
# running beside it.
rm -f "$out"/{file,collapsed,expanded,open-dialog}-*.png

test_name=e2e
session=setup
# shellcheck source=common.sh
source "$here/common.sh"
describe_case() { echo "$session"; }
start_screen_reader_session

start_xvfb() {
    start_xvfb_display 1024x768x24 "$workdir/xvfb-$session.log"
    export DISPLAY=$xvfb_display
}

start_openbox() {
    start_openbox_on_display "$workdir/openbox.log"
}

# left right top bottom, or zeros where no window manager framed the window.
frame_extents() {
    local extents
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
    echo "${extents:-0 0 0 0}"
}

# x y width height of the window with its frame.
outer_geometry() {
    local left right top bottom
    read -r left right top bottom < <(frame_extents)
    echo "$(($(client_value 'Absolute upper-left X') - left)) $(($(client_value 'Absolute upper-left Y') - top))" \
        "$(($(client_value Width) + left + right)) $(($(client_value Height) + top + bottom))"
}

outer_is() { [[ $(outer_geometry) == "$1" ]]; }
wait_for_outer() { wait_until 10 outer_is "$1"; }

shot() { import -window "$window" "$out/$1.png"; }

# Mean darkness of a part of the window (WIDTHxHEIGHT+X+Y): text makes it darker.
ink() {
    import -window "$window" -crop "$1" +repage -colorspace Gray -format '%[fx:1-mean]' info:
}
log_ink() { ink 225x105+16+216; }
# The row's far end, past four values from its left; right to left they
# would start there.
row_end_ink() { ink 20x15+339+85; }
darker() { awk -v b="$1" -v i="$2" 'BEGIN { exit !(i > b + 0.02) }'; }
log_darker_than() { darker "$1" "$(log_ink)"; }
# What a part of the window (as for ink) shows, as a checksum.
pixels() { part_pixels "$window" "$1"; }

# What the program printed on its error stream, less the platform's notices.
program_errors() {
    grep -v -e '^This plugin does not support' -e '^qt\.qpa\.' "$workdir/${1:-app-$session}.log" || true
}

# The pixels of "В ручную", which differ from one style to another.
button_pixels() { pixels 75x25+144+8; }
# Whether "В ручную" is drawn, and "Сравнение методов", the lowest of the actions.
button_drawn() { drawn_while_idle "$app_pid" "$window" 75x25+144+8; }
actions_drawn() { drawn_while_idle "$app_pid" "$window" 113x25+256+280; }

stop_program() {
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
}

# Starts the program with its arguments and waits for its window.
start_program() {
    local log=$1
    shift
    "$binary" "$@" >"$workdir/$log.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    window=$(find_window '^Form1$')
    [[ -n $window ]] || fail "$*: no window named Form1 appeared: $(cat "$workdir/$log.log")"
}

# The program started with a data file (ARGUMENTS): a good one fills the
# count field and the row, which shows its values from its left, and shows
# no box, and the buttons are drawn as by default; a bad or missing one brings the open command's
# box, which stands over the window, shown first, and belongs to it.
start_with_file() {
    local what=$1
    shift
    start_program "file-$what-$session" "$@"
    if [[ $what == good* ]]; then
        # A box would have come before the file is loaded.
        wait_until 30 form_holds count=4 'row=4 -2 9 7' ||
            fail "$*: a good file did not fill the count field and the row: $form_state"
        window_gone '^sortdemo$' || fail "$*: a good file brought a box"
        wait_until 10 drawn_while_idle "$app_pid" "$window" ||
            fail "$*: the window did not settle on its drawing, the program $(process_state "$app_pid")"
        ! darker "$empty_row_end" "$(row_end_ink)" || fail "$*: the row's values start at its right end"
        [[ $(button_pixels) == "$default_button" ]] || fail "$*: the buttons are drawn in another style"
        shot "file-$what-$session"
    else
        box=$(find_window '^sortdemo$')
        [[ -n $box ]] || fail "a $what file brought no box"
        wait_until 10 box_over_window "$box" || true # each part is checked below, with its own message
        import -window root "$out/file-$what-$session.png"
        viewable "$window" || fail "the box came without the window"
        [[ $(xprop -id "$box" WM_TRANSIENT_FOR) == *"$(printf '0x%x' "$window")"* ]] ||
            fail "the box is not the window's: $(xprop -id "$box" WM_TRANSIENT_FOR)"
        stacked_above "$box" "$window" || fail "the box is under the window: box $(printf 0x%x "$box"), window $(printf 0x%x "$window"), $(xprop -root _NET_CLIENT_LIST_STACKING) / $(xwininfo -root -children | grep -c 0x)"
        answer_window "$box" '^sortdemo$' Return || fail "the $what file's box did not close on Return"
    fi
    stop_program
    errors=$(program_errors "file-$what-$session")
    [[ -z $errors ]] || fail "with a $what file sortdemo printed on its error stream: $errors"
}

# Whether the first window is stacked above the second: in the window
# manager's list when there is one (bottom to top), else in the server's
# (top to bottom).
stacked_above() {
    local upper lower order
    upper=$(printf '0x%x' "$1")
    lower=$(printf '0x%x' "$2")
    if [[ $session == openbox ]]; then
        order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr ',' '\n' | tr -d ' ' | tac)
    else
        order=$(xwininfo -root -children | awk '$1 ~ /^0x/ { print $1 }')
    fi
    local upper_at lower_at
    upper_at=$(grep -nx "$upper" <<<"$order" | cut -d: -f1)
    lower_at=$(grep -nx "$lower" <<<"$order" | cut -d: -f1)
    [[ -n $upper_at && -n $lower_at ]] && ((upper_at < lower_at))
}

# Whether the box stands as it must over the window: both shown, the box the
# window's and stacked above it, drawn.
box_over_window() {
    viewable "$window" && viewable "$1" &&
        [[ $(xprop -id "$1" WM_TRANSIENT_FOR) == *"$(printf '0x%x' "$window")"* ]] &&
        stacked_above "$1" "$window" && drawn_while_idle "$app_pid" "$1"
}

run_session() {
    session=$1
    start_xvfb
    [[ $session == openbox ]] && start_openbox

    "$binary" >"$workdir/app-$session.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    window=$(find_window '^Form1$')
    [[ -n $window ]] || fail "no window named Form1 appeared: $(cat "$workdir/app-$session.log")"

    wait_for_outer "230 179 396 150" ||
        fail "collapsed: outer x y width height $(outer_geometry), not 230 179 396 150"
    collapsed=$(outer_geometry)
    [[ $(xprop -id "$window" _NET_WM_ICON) == *'Icon ('* ]] || fail "the window has no icon (_NET_WM_ICON)"
    wait_until 10 button_drawn || fail "the window did not draw its buttons"
    shot "collapsed-$session"
    empty_row_end=$(row_end_ink)
    default_button=$(button_pixels)

    # The keyboard: the row has the focus (a digit goes into its first cell),
    # Ctrl+Tab leads out to "В ручную", Return presses it, and with the count
    # field empty its box appears; Return closes the box again.
    # Without a window manager nobody gives the window the input focus.
    xdotool windowfocus --sync "$window"
    xdotool key --delay 50 3 ctrl+Tab Return
    box=$(find_window '^sortdemo$')
    [[ -n $box ]] || fail "Ctrl+Tab and Return from the row did not press \"В ручную\""
    wait_until 10 viewable "$box" || fail "the box did not show"
    answer_window "$box" '^sortdemo$' Return || fail "the box did not close on Return"

    # Back into the row with clicks on its current cell: Qt must have
    # nothing to warn about (the error stream is checked at the end). The
    # view opens the cell's editor only once a double click can no longer
    # come, so the second click is a click of its own once the editor shows.
    local cell
    cell=$(pixels 60x21+72+80)
    click_at 84 92
    wait_until 10 part_differs "$window" 60x21+72+80 "$cell" || fail "a click on the current cell opened no editor"
    # The pointer is there already: a move to where it is would wait for a
    # motion that never comes.
    xdotool click 1
    xdotool type --delay 20 "4"

    click_until_it_takes 268 52 outer_is "230 179 396 375" || true # "Действия"; checked just below
    wait_for_outer "230 179 396 375" ||
        fail "expanded: outer x y width height $(outer_geometry), not 230 179 396 375"
    expanded=$(outer_geometry)
    wait_until 10 actions_drawn || fail "the expanded window did not draw its actions"
    blank=$(log_ink)

    click_at 60 42                      # the count field
    xdotool type --delay 20 "12"
    click_at 181 52                     # "рандом"
    click_at 61 124                     # "Прямой обмен"
    wait_until 30 log_written || fail "the sort wrote no log: $form_state"
    wait_until 10 drawn_while_idle "$app_pid" "$window" 225x105+16+216 || fail "the log was not drawn"
    log_darker_than "$blank" || fail "the log area shows no text after sorting (ink $blank -> $(log_ink))"
    shot "expanded-$session"

    click_at 308 132                    # "Открыть из Файла"
    dialog=$(find_window '^Открыть файл с данными...$')
    [[ -n $dialog ]] || fail "the open dialog did not appear"
    wait_until 30 drawn_while_idle "$app_pid" "$dialog" || fail "the open dialog did not settle on its drawing, the program $(process_state "$app_pid")"
    import -window root "$out/open-dialog-$session.png"
    answer_window "$dialog" '^Открыть файл с данными...$' Escape || fail "the open dialog did not close on Escape"

    kill -0 "$app_pid" 2>/dev/null || fail "sortdemo exited: $(cat "$workdir/app-$session.log")"
    errors=$(program_errors)
    [[ -z $errors ]] || fail "sortdemo printed on its error stream: $errors"
    echo "e2e: $session: outer (x y width height) collapsed $collapsed, expanded $expanded, frame $(frame_extents) (left right top bottom)"
    stop_program

    printf '4 -2 9 7\n' >"$workdir/числа.dat"
    printf 'hello 1 2\n' >"$workdir/words.txt"
    start_with_file good "$workdir/числа.dat"
    start_with_file bad "$workdir/words.txt"
    start_with_file missing "$workdir/нет.dat"
    # After "--" a name that Qt would read as its option is a file of the
    # current folder: Qt must not see it (-reverse would turn the window
    # right to left, -style=Windows the buttons).
    cp "$workdir/числа.dat" "$workdir/-reverse"
    cp "$workdir/числа.dat" "$workdir/-style=Windows"
    cd "$workdir"
    start_with_file good-reverse -- -reverse
    start_with_file good-style -- -style=Windows

    # Qt's -style reaches Qt: the buttons are drawn otherwise.
    start_program "style-$session" -style Windows
    wait_until 10 button_drawn || fail "-style Windows: the window did not draw its buttons"
    [[ $(button_pixels) != "$default_button" ]] || fail "-style Windows drew the buttons as before"
    stop_program
    echo "e2e: $session: started with a good, a bad and a missing file, with -reverse and -style=Windows after --, and with -style"

    stop_all
}

# Answers without a window: they need no display at all.
check_answers() {
    session=command-line
    local rc
    set +e
    env -u DISPLAY -u WAYLAND_DISPLAY "$binary" --help >"$workdir/help.out" 2>"$workdir/help.err"
    rc=$?
    [[ $rc == 0 && $(head -1 "$workdir/help.out") == 'Использование: sortdemo [параметры] [файл]' && ! -s "$workdir/help.err" ]] ||
        fail "--help: status $rc, $(cat "$workdir/help.out" "$workdir/help.err")"
    env -u DISPLAY -u WAYLAND_DISPLAY "$binary" --version >"$workdir/version.out" 2>"$workdir/version.err"
    rc=$?
    [[ $rc == 0 && $(cat "$workdir/version.out") =~ ^sortdemo\ [0-9]+\.[0-9]+\.[0-9]+$ && ! -s "$workdir/version.err" ]] ||
        fail "--version: status $rc, $(cat "$workdir/version.out" "$workdir/version.err")"
    env -u DISPLAY -u WAYLAND_DISPLAY "$binary" --frobnicate >"$workdir/wrong.out" 2>"$workdir/wrong.err"
    rc=$?
    [[ $rc == 1 && ! -s "$workdir/wrong.out" && $(head -1 "$workdir/wrong.err") == 'sortdemo: неизвестный параметр «--frobnicate»' ]] ||
        fail "a wrong option: status $rc, $(cat "$workdir/wrong.out" "$workdir/wrong.err")"
    set -e
    # Without a display only Qt's -platform lets the program start.
    env -u DISPLAY -u WAYLAND_DISPLAY "$binary" -platform offscreen >"$workdir/offscreen.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    wait_until 30 waits_in_event_loop "$app_pid" offscreen ||
        fail "-platform offscreen did not start: $(cat "$workdir/offscreen.log")"
    stop_program
    echo "e2e: command line: --help, --version and a wrong option answered without a display; -platform offscreen started"
}

run_session bare
run_session openbox
check_answers
echo "e2e: log written, keyboard and icon checked; screenshots in $out"
