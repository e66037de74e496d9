#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program under Xvfb: from the menu into the music game, a few answers on the
# animals, F4, Escape back to the menu, and the quit item ending the program with status 0.
# The sound goes to SDL's disk driver, so the run also shows that the game is heard: each
# answer is given at the player's turn, which the capture tells, and calls its animal.
source "$(dirname "$0")/lib.sh"

export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$ARTIFACTS/music_game-sound.raw"
rm -f "$SDL_DISKAUDIOFILE"
e2e_start_display

# The start-up dialog is answered with "No Music": only the game's calls and clicks are then
# heard, so a silence in the capture is the game waiting. The missing-driver page is passed,
# and the menu has drawn its first frames, which show it whole.
E2E_DIALOG_ANSWER=nomusic e2e_start_game
e2e_expect_running "before the menu"
e2e_screenshot music_game-menu

# The capture is signed 16-bit stereo, written a buffer (1024 frames) at a time as the game
# mixes it, so the end of the file is what the game plays now. CAPTURE_READ bytes of it have
# been looked at; the game had shown CAPTURE_LOUD_FRAME frames when sound last came in it, and
# CAPTURE_HEARD counts the looks that found sound.
CAPTURE_READ=0
CAPTURE_LOUD_FRAME=0
CAPTURE_HEARD=0
scan_capture() {
    local size loud
    size=$(stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0)
    size=$((size - size % 4))
    [ "$size" -gt "$CAPTURE_READ" ] || return 0
    loud=$(od -An -v -td2 -w2 -j "$CAPTURE_READ" -N $((size - CAPTURE_READ)) "$SDL_DISKAUDIOFILE" |
        awk '$1 != 0 { n++ } END { print n + 0 }')
    CAPTURE_READ=$size
    if [ "$loud" -gt 0 ]; then
        CAPTURE_LOUD_FRAME=$(e2e_frame_count)
        CAPTURE_HEARD=$((CAPTURE_HEARD + 1))
    fi
}

# Fails saying what was awaited in the capture ($1) and how far it came.
capture_wait_failed() {
    echo "music_game: waited $E2E_WAIT_LIMIT s for $1; $CAPTURE_READ bytes captured, sound last" \
        "at frame $CAPTURE_LOUD_FRAME of $(e2e_frame_count)" >&2
    e2e_say_game_state || true
    exit 1
}

# Waits until sound comes in the capture after what has been looked at ($1 says what sound).
wait_for_sound() {
    local deadline=$((SECONDS + E2E_WAIT_LIMIT)) heard=$CAPTURE_HEARD
    scan_capture
    while [ "$CAPTURE_HEARD" -eq "$heard" ]; do
        [ "$SECONDS" -lt "$deadline" ] || capture_wait_failed "$1 in the captured sound"
        e2e_expect_running "while waiting for $1"
        sleep 0.05
        scan_capture
    done
}

# Waits for the player's turn: the game has shown frame $1 at least and the capture has been
# silent for the last 90 frames. The calls of a demonstration are 50 frames apart and the click
# that ends it is followed by silence, so a longer silence is the turn; $1 lies past the
# spinning of a stage's end, silent once its sound is over ($2 says which turn).
wait_for_turn() {
    local deadline=$((SECONDS + E2E_WAIT_LIMIT)) now
    scan_capture
    now=$(e2e_frame_count)
    while [ "$now" -lt "$1" ] || [ $((now - CAPTURE_LOUD_FRAME)) -lt 90 ]; do
        [ "$SECONDS" -lt "$deadline" ] ||
            capture_wait_failed "the player's turn $2 (frame $1 or later, 90 frames silent)"
        e2e_expect_running "while waiting for the player's turn $2"
        sleep 0.05
        scan_capture
        now=$(e2e_frame_count)
    done
}

# Item 1 of the menu: the music game. Its first note is called at once, then, 50 frames after
# the call, the click says it is the player's turn.
scan_capture
e2e_press_at 528 80
wait_for_sound "the first call"
wait_for_turn 0 "after the first call"
e2e_expect_running "after the click on the music game"
e2e_screenshot music_game-listen

# A few answers, right or wrong: each one calls its animal and moves the strip, or ends the
# stage: the animals spin for 232 frames (after the strip's 49-frame slide when it was
# right), and the sequence is played again.
for x in 72 198 324 450 576; do
    answered=$(e2e_frame_count)
    e2e_press_at "$x" 220
    wait_for_sound "the call of the animal at x $x"
    e2e_expect_running "after a click on the animal at x $x"
    [ "$x" = 576 ] || wait_for_turn $((answered + 320)) "after the answer at x $x"
done
e2e_screenshot music_game-answers

# Held, F4 starts over on every frame and draws nothing; the new game shows once it is up.
e2e_hold_key_undrawn F4
e2e_expect_running "after F4 in the music game"
e2e_screenshot music_game-new

mark=$(e2e_frame_mark)
e2e_hold_key Escape
e2e_settle 3 "Escape back to the menu" "$mark"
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
