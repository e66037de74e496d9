#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program under Xvfb: from the menu into the block game, clicks on the first row of
# blocks while the conveyor waits, F4, Escape back to the menu, a second visit, and the quit
# item ending the program with status 0.
source "$(dirname "$0")/lib.sh"

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
e2e_start_display

# The start-up dialog is answered with Ok and the missing-driver page passed: the menu has
# drawn its first frames, which show it whole.
e2e_start_game
e2e_expect_running "before the menu"
e2e_screenshot block_game-menu

# The block game's item of the menu. The first row moves half a pixel a frame from y -98, so
# it has come fully onto the screen 196 frames after the game's first picture; then the
# conveyor waits 120 frames with its blocks at the top.
mark=$(e2e_frame_mark)
e2e_press_at 530 215
e2e_settle 200 "the block game's start, the first row fully on the screen at 196" "$mark"
e2e_expect_running "after the click on the block game"
e2e_screenshot block_game-first_row

# Every slot of the first row: empty ones do nothing, blocks are selected or paired.
for x in 55 144 233 322 411 500 589; do
    e2e_press_at "$x" 45
    e2e_expect_running "after a click at x $x"
done
e2e_screenshot block_game-clicks

# Held, F4 starts over on every frame and draws nothing; the new board shows once it is up.
e2e_hold_key_undrawn F4
e2e_expect_running "after F4 in the block game"
e2e_screenshot block_game-new

mark=$(e2e_frame_mark)
e2e_hold_key Escape
e2e_settle 3 "Escape back to the menu" "$mark"
e2e_expect_running "after Escape in the block game"
e2e_screenshot block_game-menu_again

# A second visit (its background and side columns are drawn from the first frame), then back
# again.
mark=$(e2e_frame_mark)
e2e_press_at 530 215
e2e_settle 3 "the block game's second start" "$mark"
e2e_expect_running "after the second click on the block game"
e2e_screenshot block_game-second_visit
mark=$(e2e_frame_mark)
e2e_hold_key Escape
e2e_settle 3 "the second Escape back to the menu" "$mark"
e2e_expect_running "after the second Escape"

# The quit item.
e2e_quit_from_menu

# The inside of the memory game's item is opaque and the pointer is never on it, so it is the
# same on both menu screens; the block game draws its drifting background there instead.
item=120x80+240+180
[ "$(e2e_region_difference $item block_game-menu block_game-menu_again)" = "0" ] ||
    { echo "the menu did not come back after Escape" >&2; exit 1; }
for shot in block_game-first_row block_game-second_visit; do
    [ "$(e2e_region_difference $item block_game-menu $shot)" != "0" ] ||
        { echo "the block game screen $shot looks like the menu" >&2; exit 1; }
done
# The left side column of puzzle pieces is drawn over the screen's left edge.
[ "$(e2e_region_difference 30x480+0+0 block_game-menu block_game-first_row)" != "0" ] ||
    { echo "no side column in the block game" >&2; exit 1; }
echo "block_game: ok"
