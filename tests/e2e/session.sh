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
