#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program on a copy of itself beside a damaged data folder, under Xvfb, with its
# real message boxes answered by the keyboard: the pointer picture missing ends the program
# after "MouseCursor missing" with the status of a failed start (1); the memory game's background empty shows the
# loader's boxes and leaves the menu running; the menu's music replaced by random bytes
# shows the Ogg box and the menu plays on; a missing sound is silent. (Every file and every
# kind of damage is covered in-process by test_bad_data; these are the boxes themselves.)
source "$(dirname "$0")/lib.sh"

REAL_GAME=$GAME
REAL_DATA=$(cd "$(dirname "$REAL_GAME")" && pwd -P)/data
WORK=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
e2e_start_display

fail() {
    echo "bad_data ($CASE): $*" >&2
    [ -f "$ARTIFACTS/$E2E_NAME.log" ] && sed 's/^/  log: /' "$ARTIFACTS/$E2E_NAME.log" >&2
    exit 1
}

# A fresh copy of the game and its data in $WORK/$1; GAME then names that copy.
copy_game() {
    local folder=$WORK/$1
    mkdir -p "$folder"
    cp "$REAL_GAME" "$folder/pikabo"
    cp -rL "$REAL_DATA" "$folder/data"
    GAME=$folder/pikabo
    DATA=$folder/data
}

# Waits for the message box titled exactly $1, answers it with Return once it has the
# keyboard focus (the box asks for it itself; the script asks too), and waits until it has
# left the screen.
answer_box() {
    local id pattern
    pattern="^$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|/]/\\&/g')\$"
    id=$(e2e_wait_window "$pattern") || fail "no box titled '$1'"
    e2e_focus_window "$id" "the box '$1'"
    xdotool key Return
    e2e_wait_window_gone "$id" "the box '$1' answered with Return"
}

expect_log() {
    grep -qF -- "$1" "$ARTIFACTS/$E2E_NAME.log" || fail "the log lacks '$1'"
}

close_and_expect_clean_exit() {
    e2e_close_game
    e2e_wait_exit 10
    [ "$E2E_STATUS" -eq 0 ] || fail "exit status $E2E_STATUS after the close"
}

# The pointer picture: the reader's box, the loader's box, then "MouseCursor missing" under
# the default title, and the program ends with the status of a failed start.
CASE=pointer
copy_game pointer
rm "$DATA/gfx/arrow.tga"
e2e_start_game
answer_box "Could not open file"
answer_box "$DATA/gfx/arrow.tga"
answer_box "Error"
e2e_wait_exit 10
[ "$E2E_STATUS" -eq 1 ] || fail "exit status $E2E_STATUS, expected 1 for a failed start"
expect_log "Error: MouseCursor missing"

# An essential picture of a game: the game does not start and the menu is back.
CASE=essential-picture
copy_game essential
: >"$DATA/gfx/memory/back.tga"
e2e_start_game
e2e_screenshot bad_data_menu
e2e_press_at 310 220
answer_box "file is 0 byte"
# The memory game's pictures before its background are loaded by now; the next ones are the
# menu's.
mark=$(e2e_frame_mark)
answer_box "$DATA/gfx/memory/back.tga"
e2e_settle 3 "the menu coming back after the failed start" "$mark"
e2e_expect_running "after the failed start of the memory game"
e2e_screenshot bad_data_menu_again
n=$(compare -fuzz 20% -metric AE "$ARTIFACTS/bad_data_menu.png" \
    "$ARTIFACTS/bad_data_menu_again.png" null: 2>&1 || true)
[ $(( ${n%% *} * 100 / (640 * 480) )) -lt 30 ] || fail "the menu did not come back"
close_and_expect_clean_exit

# The menu's music replaced by random bytes: the Ogg box, then the menu plays on.
CASE=music
copy_game music
size=$(stat -c %s "$DATA/audio/musicintro.ogg")
head -c "$size" /dev/urandom >"$DATA/audio/musicintro.ogg"
e2e_start_game
answer_box "error"
expect_log "error: error could not detect ogg file"
mark=$(e2e_frame_mark)
e2e_press_at 528 355
e2e_settle 3 "the tic-tac-toe started after the music box" "$mark"
e2e_expect_running "in the tic-tac-toe after the music box"
close_and_expect_clean_exit

# A missing sound: no box, the game plays on.
CASE=sound
copy_game sound
rm "$DATA/audio/click1.ogg"
e2e_start_game
mark=$(e2e_frame_mark)
e2e_press_at 528 355
e2e_settle 3 "the tic-tac-toe started" "$mark"
# The cell's press plays the missing click; the frames after its release have gone on past it.
e2e_press_at 310 140
e2e_expect_running "in the tic-tac-toe without its click"
if grep -q "click1" "$ARTIFACTS/$E2E_NAME.log"; then fail "a missing sound was reported"; fi
close_and_expect_clean_exit
echo "bad_data: ok"
