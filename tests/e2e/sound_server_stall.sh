#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A sound server that stops answering (a PulseAudio under SIGSTOP, as a stalled Bluetooth or
# network sink behaves) never freezes the game, and a close request ends it at once, under
# openbox with a PulseAudio of the script's own (a null sink on a private socket):
# - the server stopped before the first sound: the menu's frames flow within 3 s of the
#   driver page's Continue, and a close ends the game within 1 s;
# - the server stopped while the menu's music plays: frames go on, and a close ends the game
#   within 1 s;
# - a close on the driver page, then a start as soon as the window has gone: the second start
#   shows its start-up dialog.
# Frames are counted from the swap stamp (libbench_swap_stamp.so beside the game), which
# e2e_launch preloads.
source "$(dirname "$0")/lib.sh"

PART=setup
fail() { e2e_fail_part "$@"; }
SWAP_STAMP=$E2E_TOOLS/libbench_swap_stamp.so
[ -f "$SWAP_STAMP" ] || fail "no $SWAP_STAMP: build the bench_swap_stamp target"
for tool in pulseaudio pactl openbox; do
    command -v "$tool" >/dev/null || fail "no $tool: bash tools/install-deps.sh test"
done

# The server and the game find each other only through the private socket: a scratch HOME,
# no autospawn, no session bus.
export HOME=$E2E_RUNTIME/home
mkdir -p "$HOME/.config/pulse"
echo "autospawn = no" >"$HOME/.config/pulse/client.conf"
export PULSE_CLIENTCONFIG=$HOME/.config/pulse/client.conf
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse-native
unset DBUS_SESSION_BUS_ADDRESS
pulseaudio -n --daemonize=no --exit-idle-time=-1 -L module-null-sink \
    -L "module-native-protocol-unix socket=$XDG_RUNTIME_DIR/pulse-native" \
    >"$ARTIFACTS/$E2E_NAME-pulseaudio.log" 2>&1 &
PULSE_PID=$!
E2E_PIDS+=("$PULSE_PID")
# A stopped server takes no SIGTERM: it is let go before the cleanup ends it.
trap 'kill -CONT "$PULSE_PID" 2>/dev/null; e2e_cleanup' EXIT
deadline=$((SECONDS + E2E_WAIT_LIMIT))
until pactl info >/dev/null 2>&1; do
    kill -0 "$PULSE_PID" 2>/dev/null || fail "PulseAudio did not start"
    [ "$SECONDS" -lt "$deadline" ] || fail "waited $E2E_WAIT_LIMIT s for PulseAudio to answer"
    sleep 0.05
done

e2e_start_display
openbox --sm-disable >"$ARTIFACTS/$E2E_NAME-openbox.log" 2>&1 &
E2E_PIDS+=($!)
openbox_manages() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
e2e_wait_until openbox_manages ||
    fail "waited $E2E_WAIT_LIMIT s for openbox to take the screen: $(cat "$ARTIFACTS/$E2E_NAME-openbox.log")"

# Read without starting a program: a busy machine is slow to start one.
now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }
# Frames come from the swap stamp that e2e_launch preloads.
frames() { e2e_frame_count; }

stop_server() {
    local deadline=$((SECONDS + E2E_WAIT_LIMIT))
    kill -STOP "$PULSE_PID"
    until [ "$(awk '{print $3}' "/proc/$PULSE_PID/stat")" = T ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "waited $E2E_WAIT_LIMIT s for PulseAudio to stop"
        sleep 0.05
    done
}
resume_server() { kill -CONT "$PULSE_PID"; }

# The game on the private server, at its driver page.
launch_to_driver_page() {
    e2e_launch SDL_AUDIODRIVER=pulseaudio
    e2e_answer_dialog ok
    e2e_wait_game_window >/dev/null || fail "no game window after the dialog"
    e2e_note_boxes
    e2e_settle 2 "the driver page drawn" 0
}

# A press on the driver page away from its buttons: Continue. Timed by the caller, so no
# helper here waits for frames.
press_continue() {
    e2e_move_pointer 100 100
    xdotool mousedown 1
    # Held as a child presses; the page leaves on the press.
    sleep 0.3
    xdotool mouseup 1
}

# Waits until $1 more frames than $2 were shown, until $3 ms after the time $4; fails naming
# $5.
expect_frames_by() {
    local want=$(($2 + $1))
    while [ "$(frames)" -lt "$want" ]; do
        [ $(($(now_ms) - $4)) -le "$3" ] ||
            fail "$5: $(($(frames) - $2)) of $1 frames within $3 ms"
        sleep 0.02
    done
}

# True once the game's main thread has ended: from then on none of its code runs. The kernel
# may still be reclaiming the process, in whichever of its threads comes out last: the OpenGL
# driver's shader cache thread and SDL's sound hot-plug thread run at the lowest priority, and
# a busy machine leaves them waiting for seconds before they free the process's memory.
game_code_ended() {
    local stat state
    read -r stat 2>/dev/null <"/proc/$GAME_PID/stat" || return 0
    state=${stat##*) }
    [ "${state%% *}" = Z ] || [ "${state%% *}" = X ]
}

# Asks the game to close and waits for it to end, for at most $1 ms; prints the time taken.
close_and_expect_end_within() {
    local start elapsed id status=0
    id=$(e2e_wait_game_window) || fail "no game window to close"
    start=$(now_ms)
    "$E2E_TOOLS/e2e_close_window" "$id"
    until game_code_ended; do
        elapsed=$(($(now_ms) - start))
        [ "$elapsed" -le "$1" ] || fail "the game still ran $elapsed ms after the close request"
        sleep 0.01
    done
    elapsed=$(($(now_ms) - start))
    wait "$GAME_PID" || status=$?
    [ "$status" -eq 0 ] || fail "the game ended with status $status after the close request"
    echo "$PART: the close request ended the game in $elapsed ms (its process was gone after $(($(now_ms) - start)) ms)"
}

PART="server stopped before the first sound"
launch_to_driver_page
stop_server
before=$(frames)
pressed_at=$(now_ms)
press_continue
expect_frames_by 30 "$before" 3000 "$pressed_at" "menu frames after Continue"
e2e_expect_running "$PART"
close_and_expect_end_within 1000
resume_server

PART="server stopped during play"
launch_to_driver_page
press_continue
# The menu's music plays once the game's stream is on the server.
music_on_server() { [ -n "$(pactl list short sink-inputs 2>/dev/null)" ]; }
e2e_wait_until music_on_server ||
    fail "waited $E2E_WAIT_LIMIT s for the menu's music to reach the server"
stop_server
e2e_wait_frames 30 "the menu with the server stopped"
close_and_expect_end_within 1000
resume_server

PART="close on the driver page, then a start at once"
launch_to_driver_page
FIRST_PID=$GAME_PID
id=$(e2e_wait_game_window) || fail "no driver page to close"
closed_at=$(now_ms)
"$E2E_TOOLS/e2e_close_window" "$id"
deadline=$((SECONDS + E2E_WAIT_LIMIT))
while [ -n "$(windows_find class pikabo)" ]; do
    [ "$SECONDS" -lt "$deadline" ] ||
        fail "waited $E2E_WAIT_LIMIT s for the driver page's window to go after the close request"
    sleep 0.01
done
E2E_NAME=$E2E_NAME-second e2e_launch
SECOND_PID=$GAME_PID
while kill -0 "$FIRST_PID" 2>/dev/null; do
    [ $(($(now_ms) - closed_at)) -le 10000 ] || fail "the closed copy still ran after 10 s"
    sleep 0.01
done
echo "$PART: the close request ended the game in $(($(now_ms) - closed_at)) ms"
status=0
wait "$FIRST_PID" || status=$?
[ "$status" -eq 0 ] || fail "the closed copy ended with status $status"
e2e_wait_window "Welcome to Pikabo" >/dev/null ||
    fail "the start right after the close showed no dialog"
! grep -q "already running" "$ARTIFACTS/$E2E_NAME-second.log" ||
    fail "the start right after the close found the first copy running"
GAME_PID=$SECOND_PID
e2e_answer_dialog quit
e2e_wait_exit 10
[ "$E2E_STATUS" -eq 0 ] || fail "the second copy ended with status $E2E_STATUS after Quit"
echo "$E2E_NAME: passed"
