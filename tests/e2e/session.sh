# shellcheck shell=bash
# A D-Bus session of a script's own, for the checks on the accessibility bus.
# The session starts that bus on demand, and its socket goes to the runtime
# folder the session had when it started (to ~/.cache/at-spi without one),
# where a screen reader or desktop of the same user, or another run of the
# tests, would share it or replace it; so the home and the runtime folder
# are the session's own before its bus starts. An address of an
# accessibility bus inherited from outside is dropped for the same reason.

# Runs the script SCRIPT again, with ARGUMENTS, inside such a session and
# exits with its status; inside it (MARKER, the name of a variable, set to
# "inner"), returns at once. session_runtime names the session's runtime
# folder inside.
# Usage: run_in_own_session MARKER SCRIPT [ARGUMENTS...]
run_in_own_session() {
    local marker=$1
    shift
    if [[ ${!marker:-} == inner ]]; then
        session_runtime=$SORTDEMO_SESSION_RUNTIME
        return 0
    fi
    local session status=0
    session=$(mktemp -d)
    trap 'rm -rf "$session"' EXIT
    mkdir -m 700 "$session/home" "$session/runtime"
    env -u AT_SPI_BUS_ADDRESS "$marker=inner" SORTDEMO_SESSION_RUNTIME="$session/runtime" \
        HOME="$session/home" XDG_RUNTIME_DIR="$session/runtime" XDG_CACHE_HOME="$session/home/.cache" \
        dbus-run-session -- bash "$@" || status=$?
    exit "$status"
}

# Sets the screen reader flag, as a screen reader does when it starts: the
# bus launcher comes up on demand, and every toolkit that asks learns that
# assistive technology is on. Fails unless the bus is the session's own.
start_screen_reader_session() {
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.freedesktop.DBus.Properties.Set org.a11y.Status ScreenReaderEnabled '<true>' >/dev/null ||
        fail "the accessibility bus did not start"
    local bus
    bus=$(a11y_bus_is_own) || fail "the accessibility bus is not the session's own: $bus"
}

# Whether the form of the program $app_pid holds what each argument says
# (count=TEXT, row=VALUES, log=LENGTH: lines form_state.py prints, from its
# accessibility tree); form_state is left with the form as last read.
form_holds() {
    local line
    form_state=$(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/form_state.py" "$app_pid" 2>&1) || return 1
    for line in "$@"; do
        grep -qxF -- "$line" <<<"$form_state" || return 1
    done
}

# Whether the log of the program $app_pid holds any text.
log_written() { form_holds && ! grep -qx log=0 <<<"$form_state"; }

# Whether the session's accessibility bus is the one its runtime folder
# holds; prints its address when it is not.
a11y_bus_is_own() {
    local address
    address=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress) ||
        return 1
    [[ $address == *"unix:path=$session_runtime/"* ]] || {
        echo "$address"
        return 1
    }
}
