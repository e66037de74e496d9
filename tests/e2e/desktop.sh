#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The game on a desktop larger than its frame: it never changes the display's mode (not while
# playing, not after being killed), its window carries the program's class, a tap (a press
# and release quicker than a frame) and a quick key work, the game stands still behind
# another window and a close request then still ends it; with --window it is an ordinary
# window of 640x480 that can be resized, the frame scaled between bars and clicks mapped.
source "$(dirname "$0")/lib.sh"

APP_ID=${PIKABO_APP_ID:-org.pikabo.pikabo}
fail() { e2e_fail_part "$@"; }
percent_different() { e2e_percent_different "$@"; }

current_mode() {
    xrandr | sed -n 's/^Screen 0:.*current \([0-9]*\) x \([0-9]*\),.*/\1x\2/p'
}

expect_black() {
    local brightest
    brightest=$(convert "$ARTIFACTS/$1.png" -crop "$2" +repage -colorspace gray -format '%[fx:maxima]' info:)
    [ "$brightest" = 0 ] || fail "$2 of $1 is not black"
}

expect_drawn() {
    local mean
    mean=$(convert "$ARTIFACTS/$1.png" -crop "$2" +repage -colorspace gray -format '%[fx:int(mean*1000)]' info:)
    [ "$mean" -gt 20 ] || fail "$2 of $1 is black (mean $mean)"
}

quit_expecting_zero() {
    e2e_wait_exit 10
    [ "$E2E_STATUS" = 0 ] || fail "$1 (exit status $E2E_STATUS)"
}

# Waits until the game has shown no frame for $1 seconds, up to the limit ($2 says where, in
# the message when it keeps drawing). The quiet period is the check itself: a game standing
# still shows nothing, however long one looks; one that draws on does so every few
# milliseconds, and on a busy machine still many times a second.
wait_standing_still() {
    local quiet=$1 count last since deadline=$((SECONDS + E2E_WAIT_LIMIT)) first
    first=$(e2e_frame_count)
    last=$first
    since=$EPOCHREALTIME
    while :; do
        count=$(e2e_frame_count)
        if [ "$count" != "$last" ]; then
            last=$count
            since=$EPOCHREALTIME
        elif awk -v a="$since" -v b="$EPOCHREALTIME" -v q="$quiet" 'BEGIN { exit !(b - a >= q) }'; then
            return 0
        fi
        e2e_expect_running "$2"
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "the game kept drawing $2: $((count - first)) frames in $E2E_WAIT_LIMIT s, never $quiet s without one"
        sleep 0.05
    done
}

# A 1024x768 desktop that also offers 640x480: the frame is scaled by 1.6 to fill it.
PART="display mode"
E2E_SCREEN=1024x768x24 e2e_start_display
"$E2E_TOOLS/e2e_hold_display_mode" 640 480 >"$ARTIFACTS/$E2E_NAME-mode.txt" &
E2E_PIDS+=($!)
e2e_wait_until grep -q ready "$ARTIFACTS/$E2E_NAME-mode.txt" ||
    fail "waited $E2E_WAIT_LIMIT s for e2e_hold_display_mode to add 640x480"
xrandr | grep -q '^ *640x480' || fail "the display does not offer 640x480"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
e2e_start_game
id=$(e2e_wait_game_window) || fail "no game window"
[ "$(current_mode)" = 1024x768 ] || fail "the mode changed to $(current_mode)"
geometry=$(e2e_window_geometry "$id")
grep -q 'Geometry: 1024x768' <<<"$geometry" || fail "window does not cover the desktop: $geometry"
xprop -id "$id" WM_CLASS | grep -q "\"$APP_ID\", \"$APP_ID\"" ||
    fail "window class: $(xprop -id "$id" WM_CLASS)"
xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN ||
    fail "no full-screen request: $(xprop -id "$id" _NET_WM_STATE)"

# A tap on the block game (game pixel 530, 215), quicker than a frame.
PART="tap and quick key"
e2e_screenshot desktop_menu
mark=$(e2e_frame_mark)
xdotool mousemove --sync 848 344 click 1
e2e_settle 3 "the tap on the block game" "$mark"
e2e_screenshot desktop_blocks
[ "$(percent_different desktop_menu desktop_blocks 1024 768)" -gt 50 ] ||
    fail "the tap did not start the block game"
[ "$(current_mode)" = 1024x768 ] || fail "the mode changed to $(current_mode) in a game"
# A quick Escape goes back to the menu; there a tap on the quit item ends the game.
mark=$(e2e_frame_mark)
xdotool key Escape
e2e_settle 3 "the menu after a quick Escape" "$mark"
xdotool mousemove --sync 944 720 click 1
quit_expecting_zero "a quick Escape and a tap on the quit item did not end the game"

PART="killed"
e2e_start_game
id=$(e2e_wait_game_window)
kill -9 "$GAME_PID"
e2e_wait_exit 10
# The X server has then dropped all that the game's connection held.
e2e_wait_window_gone "$id" "the window of the killed game"
[ "$(current_mode)" = 1024x768 ] || fail "the mode is $(current_mode) after kill -9"

# Behind another window the game stands still; a close request still ends it.
PART="background"
e2e_start_game
id=$(e2e_wait_game_window)
xmessage -geometry 200x60+0+0 "in front" &
E2E_PIDS+=($!)
other=$(e2e_wait_window '^xmessage$')
e2e_focus_window "$other" "the xmessage window"
# The frame under way when the focus went may still be shown; then none for a second.
wait_standing_still 1 "behind another window"
e2e_focus_window "$id" "the game's window"
e2e_wait_frames 3 "the game in front again"
e2e_screenshot desktop_front_a
e2e_wait_frames 3 "the game going on in front"
e2e_screenshot desktop_front_b
[ "$(percent_different desktop_front_a desktop_front_b 1024 768)" -gt 0 ] ||
    fail "the game did not go on in front again"
e2e_focus_window "$other" "the xmessage window"
# The close request must reach a game that waits in the background, not one still drawing.
wait_standing_still 0.5 "behind another window the second time"
"$E2E_TOOLS/e2e_close_window" "$id"
quit_expecting_zero "a close request behind another window did not end the game"

# --window: an ordinary window of the frame's size; moved to the corner and resized to
# 960x600 while the driver page waits, the page is drawn again as the frame then lies,
# 800x600 from x 80 between black bars, and so is the menu; a click on the scaled quit item
# ends the game.
PART="window"
e2e_launch --window
e2e_answer_dialog ok
id=$(e2e_wait_game_window) || fail "no game window"
geometry=$(e2e_window_geometry "$id")
grep -q 'Geometry: 640x480' <<<"$geometry" || fail "window is not 640x480: $geometry"
xprop -id "$id" _NET_WM_STATE | grep -q FULLSCREEN && fail "the window asks for full screen"
# The page is drawn twice once its picture is loaded, and twice again whenever the window
# asks (its first exposure may come after the first two). A window that is not the frame's
# size gets a frame-sized picture to draw into, made (a texture in the frame log) when the
# new size is taken in: the page drawn after it lies as the frame then does.
e2e_settle 2 "the driver page drawn" 0
mark=$(e2e_frame_mark)
xdotool windowmove --sync "$id" 0 0 2>/dev/null || xdotool windowmove "$id" 0 0
xdotool windowsize --sync "$id" 960 600 2>/dev/null || xdotool windowsize "$id" 960 600
e2e_settle 2 "the driver page drawn again at 960x600" "$mark"
geometry=$(e2e_window_geometry "$id")
grep -q 'Geometry: 960x600' <<<"$geometry" || fail "window not resized: $geometry"
read -r wx wy < <(sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p' <<<"$geometry")
expect_scaled_frame() {
    e2e_screenshot "$1"
    expect_black "$1" "80x600+$wx+$wy"
    expect_black "$1" "80x600+$((wx + 880))+$wy"
    expect_drawn "$1" "800x600+$((wx + 80))+$wy"
}
expect_scaled_frame desktop_window_page
mark=$(e2e_frame_mark)
e2e_click $((wx + 80 + 125)) $((wy + 125)) 0.3 # the driver page: continue
e2e_settle 3 "the menu's first frames in the resized window" "$mark"
expect_scaled_frame desktop_window
e2e_press_at $((wx + 80 + 590 * 5 / 4)) $((wy + 450 * 5 / 4))
quit_expecting_zero "the scaled quit item did not end the windowed game"
echo "desktop: ok"
