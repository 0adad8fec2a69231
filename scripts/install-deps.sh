#!/usr/bin/env bash
# Installs the Debian packages sortdemo needs, but only those that are
# missing, so a second run costs nothing and needs no network.
#
#   install-deps.sh run    what building and running the program need
#   install-deps.sh test   those and what the tests add
set -euo pipefail

# The build tools, Qt with its translation tools, the platform plugins, Qt's
# Russian texts, the SVG icon engine, the chart library, print support for
# the worksheets and the fonts. Qt Charts' CMake package asks for Qt
# OpenGL's, which its development package does not bring along.
run_packages=(
    cmake ninja-build g++ pkg-config
    libxcb1-dev
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n qt6-l10n-tools qt6-tools-dev libqt6svg6
    qt6-charts-dev libqt6opengl6-dev libqt6printsupport6
    fonts-dejavu-core fonts-liberation2
)
# The fuzzers' compiler, the benchmarks, the X servers, window managers and
# input for the end-to-end tests, the accessibility bus, the FUSE file
# system, the package's checks, pdftotext for the PDFs the tests read, the
# screen reader Orca with its speech, which a test listens to, and Python and
# Free Pascal, which run the exam fragments the tasks print.
test_packages=(
    clang libclang-rt-14-dev
    libbenchmark-dev
    xvfb xauth xdotool xclip imagemagick x11-utils openbox
    at-spi2-core dbus-daemon libglib2.0-bin python3-pyatspi
    bindfs twm weston xwayland qt6-wayland
    desktop-file-utils dpkg-dev file appstream lintian
    poppler-utils
    orca speech-dispatcher speech-dispatcher-espeak-ng
    python3 fp-compiler
)
# Sourced, the script gives its lists and installs nothing: the check of the
# set-up commands reads them here rather than keeping copies.
[[ ${BASH_SOURCE[0]} == "$0" ]] || return 0

case ${1:-} in
run) packages=("${run_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: install-deps.sh run|test" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]} > 0)); then
    echo "installing: ${missing[*]}"
    if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
