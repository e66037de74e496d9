#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The game under a window manager (openbox), as on a plain X session without a D-Bus
# screensaver service:
# - a button held over a menu item when Escape leaves the taquin starts that item;
# - the X screensaver stays off while the game is in front, starts while it is behind another
#   window, and after it ends;
# - the window destroyed (xdotool windowclose) in the menu, in a game, behind another window
#   and minimised ends the game with status 0 within 2 s, every time;
# - the X server going away ends it with one line on standard error and a failure status.
source "$(dirname "$0")/lib.sh"

fail() {
    echo "FAIL ($PART): $*" >&2
    [ -f "$ARTIFACTS/$E2E_NAME.log" ] && sed 's/^/  log: /' "$ARTIFACTS/$E2E_NAME.log" >&2
    exit 1
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Waits up to $1 seconds until the command after $2 succeeds; fails saying what it waited
# for ($2).
wait_for() {
    local limit=$1 what=$2 end
    shift 2
    end=$(($(now_ms) + limit * 1000))
    until "$@"; do
        [ "$(now_ms)" -lt "$end" ] || fail "waited ${limit} s for $what"
        sleep 0.05
    done
}

e2e_start_display
DISPLAY_PID=${E2E_PIDS[-1]}
command -v openbox >/dev/null || fail "openbox is not installed (bash tools/install-deps.sh test)"
openbox >"$ARTIFACTS/$E2E_NAME-openbox.log" 2>&1 &
E2E_PIDS+=($!)
PART=start
wait_for 20 "openbox to manage the screen" \
    bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
# The screensaver starts after 3 s without input, and never cycles.
xset s 3 0

# A window in front of the game, activated as a click on it would; prints its pid.
cover_game() {
    xmessage -name cover -geometry 200x80+20+20 "in front of the game" >/dev/null 2>&1 &
    local pid=$! id
    id=$(e2e_wait_window cover) || fail "the covering window did not appear"
    xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowactivate "$id"
    echo "$pid"
}

# True while the screen shows $1 (a saved screenshot) no longer: more than $2 % differs.
screen_differs_from() {
    e2e_screenshot now
    [ "$(e2e_percent_different now "$1" 640 480)" -gt "$2" ]
}
screen_resembles() {
    e2e_screenshot now
    [ "$(e2e_percent_different now "$1" 640 480)" -lt "$2" ]
}

# --- The start-up dialog's class, and a held button over a menu item when Escape leaves the
# taquin ----------------------------------------------------------------------------------
PART="start-up dialog"
APP_ID=${PIKABO_APP_ID:-org.pikabo.pikabo}
e2e_launch SDL_AUDIODRIVER=dummy
dialog=$(e2e_wait_window "Welcome to Pikabo") || fail "no start-up dialog"
class=$(xprop -id "$dialog" WM_CLASS)
grep -q "\"$APP_ID\", \"$APP_ID\"" <<<"$class" || fail "the dialog's class is not $APP_ID: $class"
e2e_answer_dialog ok
e2e_pass_driver_page
PART="held button after Escape"
e2e_wait_frames 3 "the menu drawn for its screenshot"
e2e_screenshot wm-menu
e2e_press_at 370 370
wait_for 10 "the taquin to start" screen_differs_from wm-menu 40
e2e_screenshot wm-taquin
# The pointer on the memory item, the button held, a quick Escape.
xdotool mousemove --sync 312 221
xdotool mousedown 1
xdotool key Escape
wait_for 10 "the memory game to start from the held button" \
    eval 'screen_differs_from wm-menu 40 && screen_differs_from wm-taquin 40'
xdotool mouseup 1
e2e_screenshot wm-memory
e2e_expect_running "in the memory game"
e2e_hold_key Escape
wait_for 10 "the menu after Escape in the memory game" screen_resembles wm-menu 30
e2e_quit_from_menu

# --- The X screensaver ----------------------------------------------------------------------
PART="screensaver"
saver_is() { [ "$("$E2E_TOOLS/e2e_screensaver_state" | cut -d' ' -f1)" = "$1" ]; }
idle_beyond_timeout() { [ "$("$E2E_TOOLS/e2e_screensaver_state" | cut -d' ' -f2)" -gt 4500 ]; }
e2e_start_game SDL_AUDIODRIVER=dummy
# In front, the game holds the screensaver off past its timeout.
wait_for 30 "4.5 s without input with the game in front" idle_beyond_timeout
saver_is off || fail "the screensaver started while the game was in front"
cover=$(cover_game)
wait_for 30 "the X screensaver to start with the game behind another window" saver_is on
e2e_expect_running "behind another window"
kill "$cover"
e2e_close_game
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "a close request gave status $E2E_STATUS"
xdotool mousemove 1 1
wait_for 30 "the X screensaver to start after the game ended" saver_is on
xset s off

# --- The window destroyed ---------------------------------------------------------------
destroyed_run() {
    local state=$1 id cover="" started
    PART="window destroyed, $state"
    e2e_start_game SDL_AUDIODRIVER=dummy
    id=$(e2e_wait_game_window) || fail "no game window"
    case "$state" in
    "in a game") e2e_press_at 370 370 ;;
    "behind another window") cover=$(cover_game) ;;
    minimised)
        xdotool windowminimize --sync "$id" 2>/dev/null || xdotool windowminimize "$id"
        ;;
    esac
    e2e_expect_running "before the window was destroyed"
    xdotool windowclose "$id"
    started=$(now_ms)
    e2e_wait_exit 2
    case "$E2E_STATUS" in
    0) ;;
    124) fail "the game did not end within 2 s of its window's destruction" ;;
    *) fail "the game ended with status $E2E_STATUS" ;;
    esac
    echo "window destroyed $state: the game ended in $(($(now_ms) - started)) ms"
    [ -z "$cover" ] || kill "$cover"
}
for state in "in the menu" "in a game" "behind another window" minimised "in the menu"; do
    destroyed_run "$state"
done

# --- The X server gone --------------------------------------------------------------------
PART="X server gone"
e2e_start_game SDL_AUDIODRIVER=dummy
kill -9 "$DISPLAY_PID"
wait "$DISPLAY_PID" 2>/dev/null || true
e2e_wait_exit 10
[ "$E2E_STATUS" != 124 ] || fail "the game did not end after its X server went away"
[ "$E2E_STATUS" != 0 ] || fail "the game ended with status 0 without its X server"
lines=$(grep -c 'the X server has gone away' "$ARTIFACTS/$E2E_NAME.log" || true)
[ "$lines" = 1 ] || fail "$lines lines say the X server went away, not one"
echo "window manager: ok"
