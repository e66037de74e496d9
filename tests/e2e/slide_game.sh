#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The slide game played through the whole program: started from the menu with the real
# mouse, a band slid with the arrow keys and an on-screen button, the selection moved, then
# Escape back to the menu. Screenshots of each step land in the artifacts folder.
source "$(dirname "$0")/lib.sh"

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
e2e_start_display
e2e_start_game

fail() {
    echo "slide_game: $*" >&2
    cat "$ARTIFACTS/$E2E_NAME.log" >&2 || true
    exit 1
}

expect_running() { kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended ($1)"; }

# Keys are polled once a frame: each is held for a few frames, as a child presses it (the
# hold is the input; what it does is waited for in frames).
hold_key() {
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
}

# Number of pixels that differ clearly between two screenshots, within a region WxH+X+Y.
changed_pixels() {
    local n
    n=$(compare -metric AE -fuzz 15% "$ARTIFACTS/$1.png[$3]" "$ARTIFACTS/$2.png[$3]" null: 2>&1 ||
        true)
    echo "${n%% *}"
}

# The pointer rests where it covers no menu item, no button and no band.
rest_pointer() { e2e_move_pointer 100 200; }

expect_running "menu"
rest_pointer
e2e_wait_frames 3 "the menu drawn with the pointer at rest"
e2e_screenshot slide_menu

# Item 0 of the menu, (300, 19)-(450, 140), starts the slide game.
e2e_click 375 80
rest_pointer
# The bands rise into place in at most 42 frames from the game's first one.
e2e_wait_frames 60 "the bands rising into place"
expect_running "slide game started"
e2e_screenshot slide_start
whole="640x480+0+0"
[ "$(changed_pixels slide_menu slide_start $whole)" -gt 100000 ] ||
    fail "the slide game screen looks like the menu"

# The board row: at half size the bands span screen y 290 to 390. Each move changes it: a
# slide moves every animal of the band, and a slide that completes the target plays the
# win, whose fade ends in a new shuffled board. The selector arrows rocking beside the
# middle change only a little of it.
board="640x100+0+290"
move_changes_board() {
    local before=$1 after=$2 what=$3
    # A slide is 32 frames; a slide that wins is followed by the win's fade out (100 frames)
    # and the new board's fade in (100 frames, while its bands rise).
    e2e_wait_frames 250 "the board at rest after $what"
    expect_running "after $what"
    e2e_screenshot "$after"
    [ "$(changed_pixels "$before" "$after" $board)" -gt 8000 ] || fail "$what did not slide the band"
}

hold_key Right
move_changes_board slide_start slide_right "Right"
hold_key Left
move_changes_board slide_right slide_left "Left"
# The on-screen "slide right" button at (320, 413)-(365, 463).
e2e_click 342 438 0.15
rest_pointer
move_changes_board slide_left slide_button "the on-screen button"
# A change of band waits for a frame with every key up before the next one is taken.
hold_key Down
e2e_wait_frames 3 "the selection moved down and the key seen up"
hold_key Up
e2e_wait_frames 3 "the selection moved up"
expect_running "after Down and Up"
e2e_screenshot slide_game

# Escape: back to the menu.
mark=$(e2e_frame_mark)
hold_key Escape
e2e_settle 3 "Escape back to the menu" "$mark"
expect_running "after Escape"
e2e_screenshot slide_menu_again
[ "$(changed_pixels slide_menu slide_menu_again $whole)" -lt 90000 ] ||
    fail "the menu did not come back after Escape"

grep -q "Missing" "$ARTIFACTS/$E2E_NAME.log" && fail "a data file is missing"
echo "slide_game: ok"
