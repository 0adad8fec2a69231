#!/usr/bin/env bash
# Which Debian packages the README's set-up commands ask for, on a machine
# that has none of them and on one that has them all: dpkg-query, apt-get,
# sudo and cmake are stood in for by recorders on the PATH, and the program
# the run command starts by one in its build folder. The run command asks for
# what building and running need, never for the test bench; the test
# command's packages are those and what the tests add.
# Usage: check_setup_packages.sh SOURCE_DIR
set -euo pipefail

root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "setup packages: FAIL ($case): $*" >&2
    exit 1
}

run_packages="cmake ninja-build g++ pkg-config libxcb1-dev qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins"
run_packages+=" qt6-translations-l10n qt6-l10n-tools qt6-tools-dev libqt6svg6 fonts-dejavu-core fonts-liberation2"
test_packages="clang libclang-rt-14-dev libbenchmark-dev xvfb xauth xdotool xclip imagemagick x11-utils openbox"
test_packages+=" at-spi2-core dbus-daemon libglib2.0-bin python3-pyatspi bindfs twm weston xwayland qt6-wayland"
test_packages+=" desktop-file-utils dpkg-dev file appstream lintian"

# Writes the recorder NAME into the folder of recorders, with the body on
# standard input; what it records goes to $work/calls.
recorder() {
    {
        echo '#!/usr/bin/env bash'
        cat
    } >"$work/bin/$1"
    chmod +x "$work/bin/$1"
}

# Runs COMMAND (a script of the project with its arguments) on a machine
# where dpkg-query finds every package (INSTALLED yes) or none (no), and
# leaves in $work/calls what apt-get, cmake and the started program were
# asked, one call a line.
run_setup() {
    local installed=$1
    shift
    rm -rf "${work:?}/bin" "${work:?}/build" "${work:?}/calls"
    mkdir -p "$work/bin" "$work/build"
    : >"$work/calls"
    if [[ $installed == yes ]]; then
        recorder dpkg-query <<<"echo 'install ok installed'"
    else
        recorder dpkg-query <<<"echo 'dpkg-query: no packages found matching \${*: -1}' >&2; exit 1"
    fi
    recorder apt-get <<<"echo \"apt-get \$*\" >>'$work/calls'"
    recorder cmake <<<"echo \"cmake \$*\" >>'$work/calls'"
    recorder sudo <<<'exec "$@"'
    recorder sortdemo <<<"echo started >>'$work/calls'"
    mv "$work/bin/sortdemo" "$work/build/sortdemo"
    PATH=$work/bin:$PATH SORTDEMO_BUILD_DIR=$work/build bash "$@" >"$work/output" 2>&1 ||
        fail "$*: $(cat "$work/output")"
}

# The packages apt-get was asked to install, in the order asked.
asked_for() { sed -n 's/^apt-get install -y --no-install-recommends //p' "$work/calls"; }

case="run command, nothing installed"
run_setup no "$root/scripts/run.sh"
[[ $(head -1 "$work/calls") == 'apt-get update' ]] || fail "no apt-get update first: $(cat "$work/calls")"
[[ $(asked_for) == "$run_packages" ]] || fail "asked for: $(asked_for)"
for package in $test_packages; do
    [[ " $(asked_for) " != *" $package "* ]] || fail "the run command asks for the test bench's $package"
done
grep -qx started "$work/calls" || fail "the program was not started: $(cat "$work/calls")"
echo "setup packages: $case: $(asked_for | wc -w) packages, none of the tests'"

case="test packages, nothing installed"
run_setup no "$root/scripts/install-deps.sh" test
[[ $(asked_for) == "$run_packages $test_packages" ]] || fail "asked for: $(asked_for)"
echo "setup packages: $case: $(asked_for | wc -w) packages"

case="run command, everything installed"
run_setup yes "$root/scripts/run.sh"
! grep -q '^apt-get' "$work/calls" || fail "apt-get was called: $(grep '^apt-get' "$work/calls")"
grep -qx started "$work/calls" || fail "the program was not started: $(cat "$work/calls")"
echo "setup packages: $case: nothing asked for"
