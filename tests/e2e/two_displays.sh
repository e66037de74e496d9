#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# One copy per display, not per user: two displays of one user with one runtime folder (a
# local and a remote session, two seats) each get a copy of their own, both at their start-up
# dialog; a second start on either display still ends at once with status 0, leaving the first
# there; and without a runtime folder the same holds, the lock then in /tmp.
source "$(dirname "$0")/lib.sh"

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

fail() {
    echo "two_displays: $*" >&2
    for log in "$ARTIFACTS"/two_displays*.log; do
        [ -f "$log" ] && sed "s|^|  $(basename "$log"): |" "$log" >&2
    done
    exit 1
}

# Starts one more copy on the current display; it must end with status 0, without a box,
# and leave the copy at $1's pid running.
second_copy_ends() {
    local second status=124 deadline=$((SECONDS + E2E_WAIT_LIMIT))
    "$GAME" >"$ARTIFACTS/two_displays-second.log" 2>&1 &
    second=$!
    E2E_PIDS+=("$second")
    while kill -0 "$second" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || fail "waited $E2E_WAIT_LIMIT s for the second copy on $DISPLAY ($2) to end"
        sleep 0.05
    done
    status=0
    wait "$second" || status=$?
    [ "$status" -eq 0 ] || fail "the second copy on $DISPLAY ($2) ended with status $status"
    ! grep -q "already running" "$ARTIFACTS/two_displays-second.log" ||
        fail "the second copy on $DISPLAY ($2) did not find the first's window"
    kill -0 "$1" 2>/dev/null || fail "the first copy on $DISPLAY ended at a second start ($2)"
}

# Starts a copy on a display of its own and waits for its dialog; sets its DISPLAY and pid.
start_on_new_display() {
    e2e_start_display
    e2e_launch
    e2e_wait_window "Welcome to Pikabo" >/dev/null || fail "no start-up dialog on $DISPLAY ($1)"
}

start_on_new_display "the first display"
FIRST_DISPLAY=$DISPLAY FIRST_PID=$GAME_PID
start_on_new_display "the second display, same runtime folder $XDG_RUNTIME_DIR"
SECOND_DISPLAY=$DISPLAY SECOND_PID=$GAME_PID
kill -0 "$FIRST_PID" 2>/dev/null || fail "the copy on $FIRST_DISPLAY ended when $SECOND_DISPLAY started"
second_copy_ends "$SECOND_PID" "runtime folder"
DISPLAY=$FIRST_DISPLAY second_copy_ends "$FIRST_PID" "runtime folder"
kill -9 "$FIRST_PID" "$SECOND_PID"

# No runtime folder: the lock goes to /tmp, still one per display.
unset XDG_RUNTIME_DIR
APP_ID=$(sed -n 's/.*PIKABO_APP_ID "\(.*\)".*/\1/p' "$E2E_TOOLS/generated/BuildInfo.h")
start_on_new_display "no runtime folder"
THIRD_DISPLAY=$DISPLAY THIRD_PID=$GAME_PID
[ -f "/tmp/$APP_ID-$(id -u)-x11-${DISPLAY#:}.lock" ] || fail "no lock in /tmp for $DISPLAY"
second_copy_ends "$THIRD_PID" "no runtime folder"
start_on_new_display "no runtime folder, another display"
kill -0 "$THIRD_PID" 2>/dev/null || fail "the copy without a runtime folder ended when $DISPLAY started"
kill -9 "$THIRD_PID" "$GAME_PID"
wait "$THIRD_PID" "$GAME_PID" 2>/dev/null || true
rm -f "/tmp/$APP_ID-$(id -u)-x11-${THIRD_DISPLAY#:}.lock" "/tmp/$APP_ID-$(id -u)-x11-${DISPLAY#:}.lock"
echo "one copy per display: ok"
