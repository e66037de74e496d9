#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# One copy of the game per session: a second start, while the first is at its start-up
# dialog or in its menu, ends at once with status 0 and leaves the first playing; after the
# first is killed (kill -9, as a crash), the next start plays; a copy that finds the lock held
# by a process without a window says so in a box and ends with status 0.
source "$(dirname "$0")/lib.sh"

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
e2e_start_display

fail() {
    echo "single_instance: $*" >&2
    for log in "$ARTIFACTS"/single_instance*.log; do
        [ -f "$log" ] && sed "s|^|  $(basename "$log"): |" "$log" >&2
    done
    exit 1
}

# Starts one more copy and expects it to end with status 0, without a box.
second_copy_hands_over() {
    local second status=0 deadline=$((SECONDS + E2E_WAIT_LIMIT))
    "$GAME" >"$ARTIFACTS/single_instance-second.log" 2>&1 &
    second=$!
    E2E_PIDS+=("$second")
    while kill -0 "$second" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "waited $E2E_WAIT_LIMIT s for the second copy ($1) to end"
        sleep 0.05
    done
    wait "$second" || status=$?
    [ "$status" -eq 0 ] || fail "the second copy ($1) ended with status $status"
    ! grep -q "already running" "$ARTIFACTS/single_instance-second.log" ||
        fail "the second copy ($1) did not find the first's window"
    e2e_expect_running "after a second start ($1)"
}

# At the start-up dialog.
e2e_launch
e2e_wait_window "Welcome to Pikabo" >/dev/null || fail "no start-up dialog"
second_copy_hands_over "dialog"
# The first copy goes on from its dialog to its menu.
e2e_answer_dialog ok
e2e_pass_driver_page
e2e_expect_running "the first copy after the dialog"

# In the menu, with another window over the game: the second start raises the game above it.
xmessage -geometry 640x480+0+0 -name cover "covering the game" &
E2E_PIDS+=($!)
COVER=$(e2e_wait_window "^cover$") || fail "the covering window did not come"
GAME_WINDOW=$(e2e_wait_game_window)
# The window's place in the stacking order, the top-most first (as xwininfo lists them).
stack_position() {
    xwininfo -root -children | grep -o '^ *0x[0-9a-f]*' | tr -d ' ' |
        grep -n -x "$(printf '0x%x' "$1")" | cut -d: -f1
}
[ "$(stack_position "$COVER")" -lt "$(stack_position "$GAME_WINDOW")" ] ||
    fail "the cover did not come over the game"
second_copy_hands_over "menu"
# The second copy asked for the raise before it ended; the X server may carry it out later.
game_above_cover() { [ "$(stack_position "$GAME_WINDOW")" -lt "$(stack_position "$COVER")" ]; }
e2e_wait_until game_above_cover ||
    fail "waited $E2E_WAIT_LIMIT s for the second start to bring the game to the front"
FIRST=$GAME_PID

# A crash leaves no lock behind.
kill -9 "$FIRST"
wait "$FIRST" 2>/dev/null || true
e2e_start_game
e2e_expect_running "a new start after kill -9"
e2e_quit_from_menu

# The lock held by something with no window: the box, then status 0. The lock is the first
# byte of the file, named by the display; a POSIX lock on it stands for a copy without a window.
APP_ID=$(sed -n 's/.*PIKABO_APP_ID "\(.*\)".*/\1/p' "$(dirname "$GAME")/generated/BuildInfo.h" 2>/dev/null)
[ -n "$APP_ID" ] || fail "no app id in BuildInfo.h"
LOCK="$XDG_RUNTIME_DIR/$APP_ID-x11-${DISPLAY#:}.lock"
[ -f "$LOCK" ] || fail "no lock file $LOCK after the runs"
python3 -c 'import fcntl, signal, sys
f = open(sys.argv[1], "r+")
fcntl.lockf(f, fcntl.LOCK_EX, 1, 0)
print("held", flush=True)
signal.pause()' "$LOCK" >"$ARTIFACTS/$E2E_NAME-holder.txt" &
E2E_PIDS+=($!)
e2e_wait_until grep -q held "$ARTIFACTS/$E2E_NAME-holder.txt" 2>/dev/null ||
    fail "waited $E2E_WAIT_LIMIT s for a process to hold $LOCK"
e2e_launch
id=$(e2e_wait_window "^Pikabo$") || fail "no box saying the game runs"
e2e_focus_window "$id" "the box saying the game runs"
xdotool key Return
e2e_wait_exit 10
[ "$E2E_STATUS" -eq 0 ] || fail "the copy that found the lock held ended with $E2E_STATUS"
grep -q "Pikabo is already running, but its window could not be brought to the front" \
    "$ARTIFACTS/$E2E_NAME.log" || fail "the box's text is missing"
echo "one copy per session: ok"
