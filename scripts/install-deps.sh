#!/usr/bin/env bash
# Installs the Debian packages sortdemo needs to build, run and test, but only
# those that are missing, so a second run costs nothing and needs no network.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
    libxcb1-dev
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n qt6-l10n-tools qt6-tools-dev libqt6svg6
    libbenchmark-dev
    fonts-dejavu-core fonts-liberation2
    xvfb xauth xdotool imagemagick x11-utils openbox
    at-spi2-core dbus-daemon libglib2.0-bin python3-pyatspi
    bindfs twm weston xwayland qt6-wayland
    desktop-file-utils dpkg-dev file appstream lintian
)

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
