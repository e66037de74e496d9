#!/usr/bin/env bash
# The real program under Xvfb: from the menu into the block game, clicks on the first row of
# blocks while the conveyor waits, F4, Escape back to the menu, a second visit, and the quit
# item ending the program with status 0.
source "$(dirname "$0")/lib.sh"

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# CTest hands every test the offscreen video driver of the unit tests; this run needs a window
# on the Xvfb display.
unset SDL_VIDEODRIVER
e2e_start_display

# A press held long enough for the polled button to be seen by at least one frame; the game
# takes the release as the click.
press_at() {
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.25
    xdotool mouseup 1
    sleep 0.3
}

# Input is polled: a key pressed and released between two frames would never be seen.
hold_key() {
    xdotool keydown "$1"
    sleep 0.25
    xdotool keyup "$1"
    sleep 0.3
}

expect_running() {
    kill -0 "$GAME_PID" 2>/dev/null || { echo "the game ended: $1" >&2; exit 1; }
}

# The number of pixels that differ between a region of two screenshots.
region_difference() {
    local geometry=$1 a="$ARTIFACTS/$2-part.png" b="$ARTIFACTS/$3-part.png"
    convert "$ARTIFACTS/$2.png" -crop "$geometry" +repage "$a"
    convert "$ARTIFACTS/$3.png" -crop "$geometry" +repage "$b"
    local n
    n=$(compare -metric AE "$a" "$b" null: 2>&1 || true)
    echo "${n%% *}"
}

# The start-up dialog is answered with Ok and the missing-driver page passed.
e2e_start_game
sleep 1
expect_running "before the menu"
e2e_screenshot block_game-menu

# The block game's item of the menu.
press_at 530 215
# The first row needs 196 frames (at least 2.7 seconds) to come fully onto the screen, then
# the conveyor waits 120 frames with its blocks at the top.
sleep 3.5
expect_running "after the click on the block game"
e2e_screenshot block_game-first_row

# Every slot of the first row: empty ones do nothing, blocks are selected or paired.
for x in 55 144 233 322 411 500 589; do
    press_at "$x" 45
    expect_running "after a click at x $x"
done
e2e_screenshot block_game-clicks

hold_key F4
sleep 1
expect_running "after F4 in the block game"
e2e_screenshot block_game-new

hold_key Escape
sleep 1
expect_running "after Escape in the block game"
e2e_screenshot block_game-menu_again

# A second visit, then back again.
press_at 530 215
sleep 1
expect_running "after the second click on the block game"
e2e_screenshot block_game-second_visit
hold_key Escape
sleep 1
expect_running "after the second Escape"

# The quit item.
press_at 590 450
for _ in $(seq 100); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$GAME_PID" 2>/dev/null; then
    echo "the game did not end after the quit item" >&2
    exit 1
fi
status=0
wait "$GAME_PID" || status=$?
if [ "$status" -ne 0 ]; then
    echo "the game ended with status $status" >&2
    exit 1
fi

# The inside of the memory game's item is opaque and the pointer is never on it, so it is the
# same on both menu screens; the block game draws its drifting background there instead.
item=120x80+240+180
[ "$(region_difference $item block_game-menu block_game-menu_again)" = "0" ] ||
    { echo "the menu did not come back after Escape" >&2; exit 1; }
for shot in block_game-first_row block_game-second_visit; do
    [ "$(region_difference $item block_game-menu $shot)" != "0" ] ||
        { echo "the block game screen $shot looks like the menu" >&2; exit 1; }
done
# The left side column of puzzle pieces is drawn over the screen's left edge.
[ "$(region_difference 30x480+0+0 block_game-menu block_game-first_row)" != "0" ] ||
    { echo "no side column in the block game" >&2; exit 1; }
echo "block_game: ok"
