#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what the data generator needs (only to make data/ again; building, testing
# and playing Pikabo never need it).
set -euo pipefail
packages=(python3 python3-pil python3-numpy fonts-noto-color-emoji fonts-comic-neue
    fluidsynth musescore-general-soundfont-small vorbis-tools ffmpeg
    tuxpaint-stamps-default gcompris-qt-data)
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
