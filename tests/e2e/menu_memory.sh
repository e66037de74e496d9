#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program under Xvfb: the menu, a click into the memory game, Escape back to the
# menu, and the quit item ending the program with status 0.
source "$(dirname "$0")/lib.sh"

# The game needs the X display; the unit tests' offscreen driver may be in the environment.
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
e2e_start_display

# The start-up dialog is answered with Ok and the missing-driver page passed: the menu has
# drawn its first frames, which show it whole.
e2e_start_game
e2e_expect_running "before the menu"
e2e_screenshot menu

# Item 2 of the menu: the memory game, whole from its first frames (counted from its first
# picture, so none of the menu's are among them).
mark=$(e2e_frame_mark)
e2e_press_at 310 220
e2e_settle 3 "the memory game's start" "$mark"
e2e_expect_running "after the click on the memory game"
e2e_screenshot memory

mark=$(e2e_frame_mark)
e2e_hold_key Escape
e2e_settle 3 "Escape back to the menu" "$mark"
e2e_expect_running "after Escape in the memory game"
e2e_screenshot menu_again

# The quit item.
e2e_quit_from_menu

# Share of the 640 x 480 pixels that differ clearly between two screenshots, in percent. The
# menu's turning background changes a little of the screen from one shot to the next; another
# scene changes nearly all of it.
percent_different() {
    local n
    n=$(compare -fuzz 20% -metric AE "$ARTIFACTS/$1.png" "$ARTIFACTS/$2.png" null: 2>&1 || true)
    echo $(( ${n%% *} * 100 / (640 * 480) ))
}
[ "$(percent_different menu menu_again)" -lt 30 ] ||
    { echo "the menu did not come back after Escape" >&2; exit 1; }
[ "$(percent_different menu memory)" -gt 60 ] ||
    { echo "the memory game screen looks like the menu" >&2; exit 1; }
echo "menu_memory: ok"
