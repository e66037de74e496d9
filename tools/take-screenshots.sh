#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The screenshots a software centre shows (resources/desktop/screenshots), taken from the real
# program on a private Xvfb, so that they show the game as it is drawn now: the menu, the
# slide game, the music game and the memory game, each a little after it has started.
#
# Usage: tools/take-screenshots.sh BUILD/pikabo   (the build's e2e tools sit beside it)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=$ROOT/resources/desktop/screenshots
E2E_SCREEN=640x480x24
export E2E_ARTIFACTS=${E2E_ARTIFACTS:-$(mktemp -d /tmp/pikabo-shots.XXXXXX)}
source "$ROOT/tests/e2e/lib.sh"
export SDL_AUDIODRIVER=dummy

# A game from the menu: pressed at ($2, $3), shot after $4 seconds, left with Escape.
shoot_game() {
    e2e_press_at "$2" "$3"
    sleep "$4"
    e2e_expect_running "in the $1 game"
    e2e_screenshot "$1"
    e2e_hold_key Escape
    sleep 1
}

e2e_start_display
e2e_start_game
# Off every item, so that no button is lit in the menu's shot.
xdotool mousemove 120 300
sleep 2
e2e_screenshot menu
shoot_game slide 375 80 2
shoot_game music 528 80 2
shoot_game memory 310 220 2
e2e_quit_from_menu

for name in menu slide music memory; do
    # Stripped of the capture's time stamps, so that an unchanged picture is an unchanged file.
    convert "$ARTIFACTS/$name.png" -strip "$OUT/$name.png"
done
echo "screenshots in $OUT"
