#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian/Ubuntu packages Pikabo needs to build ("build"), or to build and run
# its whole test suite ("test"). Only what is missing is installed.
set -euo pipefail

build_packages=(cmake g++ make pkg-config gettext libsdl2-dev libgl-dev libvorbis-dev
    libturbojpeg0-dev libgtk-3-dev libx11-dev libxrandr-dev libxss-dev)
test_packages=(clang-format git googletest libpng-dev libgtest-dev libgmock-dev libbenchmark-dev clang
    libclang-rt-14-dev xvfb xauth xdotool imagemagick x11-utils x11-xserver-utils libxrandr-dev
    vorbis-tools python3 desktop-file-utils appstream dpkg-dev binutils file lintian libxtst-dev
    pulseaudio pulseaudio-utils reuse mandoc debhelper fakeroot libgl1-mesa-dri libegl1 libegl-mesa0
    fonts-comic-neue chromium openbox icewm xfwm4 dbus build-essential gdb)

packages=("${build_packages[@]}")
if [ "${1:-build}" = test ]; then
    packages+=("${test_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -q
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
