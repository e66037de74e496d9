#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program under Xvfb: from the menu into the music game, a few answers on the
# animals, F4, Escape back to the menu, and the quit item ending the program with status 0.
# The sound goes to SDL's disk driver, so the run also shows that the game is heard.
source "$(dirname "$0")/lib.sh"

export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$ARTIFACTS/music_game-sound.raw"
rm -f "$SDL_DISKAUDIOFILE"
e2e_start_display

# The start-up dialog is answered with Ok and the missing-driver page passed.
e2e_start_game
sleep 1
e2e_expect_running "before the menu"
e2e_screenshot music_game-menu

# Item 1 of the menu: the music game. Its first note is called, then the click says it is
# the player's turn.
e2e_press_at 528 80
sleep 3
e2e_expect_running "after the click on the music game"
e2e_screenshot music_game-listen

# A few answers, right or wrong: each one calls its animal and moves the strip or spins.
for x in 72 198 324 450 576; do
    e2e_press_at "$x" 220
    sleep 1.5
    e2e_expect_running "after a click on the animal at x $x"
done
e2e_screenshot music_game-answers

e2e_hold_key F4
sleep 1
e2e_expect_running "after F4 in the music game"
e2e_screenshot music_game-new

e2e_hold_key Escape
sleep 1
e2e_expect_running "after Escape in the music game"
e2e_screenshot music_game-menu_again

# The quit item.
e2e_quit_from_menu

# The inside of the memory game's item is opaque and the pointer is never on that item, so
# it is the same on both menu screens; the music game shows its animals there instead.
item=120x80+240+180
[ "$(e2e_region_difference $item music_game-menu music_game-menu_again)" = "0" ] ||
    { echo "the menu did not come back after Escape" >&2; exit 1; }
[ "$(e2e_region_difference $item music_game-menu music_game-listen)" != "0" ] ||
    { echo "the music game screen looks like the menu" >&2; exit 1; }

# Something was heard: the captured sound is not all silence.
[ -s "$SDL_DISKAUDIOFILE" ] || { echo "no sound was captured" >&2; exit 1; }
if ! od -An -v -tx1 "$SDL_DISKAUDIOFILE" | tr -d ' \n' | grep -q '[1-9a-f]'; then
    echo "the captured sound is silent" >&2
    exit 1
fi
echo "music_game: ok"
