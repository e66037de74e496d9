#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The full-screen window on a desktop of two monitors and on a screen whose size changes.
# One X screen of 3200x1200 holds a 1600x1200 monitor (the primary, left) and a 1600x900 one
# (right), without a window manager and under openbox and icewm: the window covers exactly
# the monitor that holds the pointer at the start, asks for no fixed size, and the frame is
# letterboxed there, so a click on the driver page and on the quit item land where they are
# shown. Then a 1920x1080 screen changes to 1280x720 and back while the game plays, without
# a window manager (the game fits itself) and under openbox, icewm (which leaves a full-screen
# window as it was until it asks for full screen again) and xfwm4: the window follows
# within a second, and the quit item is clicked where it is shown in the new size.
# (xfwm4 counts only the monitors that own an output, and Xvfb has one output: of the two
# monitors it sees the first alone, so it is tried on one monitor.)
source "$(dirname "$0")/lib.sh"

fail() {
    echo "FAIL ($PART): $*" >&2
    [ -f "$ARTIFACTS/$E2E_NAME.log" ] && sed 's/^/  log: /' "$ARTIFACTS/$E2E_NAME.log" >&2
    exit 1
}

# Milliseconds on a steady clock.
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

# A fresh Xvfb of size $1 (the previous one, if any, goes).
fresh_display() {
    [ -n "${DISPLAY_PID:-}" ] && { kill "$DISPLAY_PID" 2>/dev/null || true; }
    E2E_SCREEN=$1 e2e_start_display
    DISPLAY_PID=${E2E_PIDS[-1]}
}

# Starts the tool that keeps the two monitors defined ($@: its arguments), and waits for it.
hold_monitors() {
    local out="$ARTIFACTS/$E2E_NAME-monitors.txt"
    "$E2E_TOOLS/e2e_hold_monitors" "$@" >"$out" &
    E2E_PIDS+=($!)
    wait_for 10 "the monitors to be defined" grep -q ready "$out"
}

# Runs the window manager $1 and waits until it has taken the screen. xfwm4 reads its
# settings over D-Bus: it gets a session bus of its own, and a scratch settings folder.
start_window_manager() {
    local bus=() line
    command -v "$1" >/dev/null || fail "$1 is not installed (bash tools/install-deps.sh test)"
    if [ "$1" = xfwm4 ]; then
        mkdir -p "$E2E_RUNTIME/config"
        { read -r line; bus=(DBUS_SESSION_BUS_ADDRESS="$line"); read -r line; E2E_PIDS+=("$line"); } \
            < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
        bus+=(XDG_CONFIG_HOME="$E2E_RUNTIME/config")
    fi
    env "${bus[@]}" "$1" >"$ARTIFACTS/$E2E_NAME-$1.log" 2>&1 &
    E2E_PIDS+=($!)
    wait_for 20 "$1 to manage the screen" \
        bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
}

# "WxH+X+Y" of window $1 as the screen sees it.
placement() {
    xdotool getwindowgeometry "$1" 2>/dev/null |
        awk '/Position:/ { split($2, p, ","); x = p[1]; y = p[2] }
             /Geometry:/ { g = $2 } END { print g "+" x "+" y }'
}
placed_at() { [ "$(placement "$1")" = "$2" ]; }

# Screen position of game pixel ($3, $4) in a window covering WxH+X+Y ($1) whose frame is
# letterboxed: prints "X Y".
screen_position() {
    awk -v g="$1" -v fx="$2" -v fy="$3" 'BEGIN {
        split(g, a, /[x+]/); w = a[1]; h = a[2]; x = a[3]; y = a[4]
        s = w / 640 < h / 480 ? w / 640 : h / 480
        fw = int(640 * s + 0.5); fh = int(480 * s + 0.5)
        printf "%d %d\n", x + int((w - fw) / 2) + fx * s, y + int((h - fh) / 2) + fy * s }'
}

# The quit item, pressed where it is shown in a window covering $1; the game must end with
# status 0.
quit_where_shown() {
    local at
    at=$(screen_position "$1" 590 450)
    e2e_press_at ${at% *} ${at#* }
    e2e_wait_exit 10
    [ "$E2E_STATUS" = 0 ] || fail "the quit item at ($at) gave status $E2E_STATUS"
}

# --- Two monitors -------------------------------------------------------------------------
monitor_run() {
    local manager=$1 pointer=$2 expected=$3 id hints at mark
    PART="two monitors, ${manager:-no window manager}, pointer at $pointer"
    fresh_display 3200x1200x24
    hold_monitors left 1600x1200+0+0 right 1600x900+1600+0
    [ -n "$manager" ] && start_window_manager "$manager"
    xdotool mousemove ${pointer/,/ }
    e2e_launch SDL_AUDIODRIVER=dummy
    e2e_answer_dialog ok
    id=$(e2e_wait_game_window) || fail "no game window"
    wait_for 10 "the window to cover $expected (it is at $(placement "$id"))" \
        placed_at "$id" "$expected"
    hints=$(xprop -id "$id" WM_NORMAL_HINTS)
    ! grep -q 'maximum size' <<<"$hints" || fail "the window fixes its size: $hints"
    # The driver page: a click at window pixel (600, 420), which lies on the download button
    # only if the frame were drawn unscaled at the window's corner, continues.
    at=$(awk -v g="$expected" 'BEGIN { split(g, a, /[x+]/); print a[3] + 600, a[4] + 420 }')
    e2e_note_boxes
    e2e_settle 2 "$PART: the driver page drawn" 0
    mark=$(e2e_frame_mark)
    e2e_click ${at% *} ${at#* } 0.3
    e2e_settle 3 "$PART: the menu's first frames after the click on the driver page" "$mark"
    e2e_expect_running "after the click on the driver page"
    e2e_screenshot "monitors-${manager:-none}"
    quit_where_shown "$expected"
}

monitor_run "" 2400,400 1600x900+1600+0
monitor_run openbox 2400,400 1600x900+1600+0
monitor_run openbox 800,400 1600x1200+0+0
monitor_run icewm 2400,400 1600x900+1600+0

# --- A screen that changes ----------------------------------------------------------------
resolution_run() {
    local manager=$1 id mode started took
    PART="resolution change, ${manager:-no window manager}"
    fresh_display 1920x1080x24
    "$E2E_TOOLS/e2e_hold_display_mode" 1280 720 >"$ARTIFACTS/$E2E_NAME-mode.txt" &
    E2E_PIDS+=($!)
    wait_for 10 "the 1280x720 mode to be offered" grep -q ready "$ARTIFACTS/$E2E_NAME-mode.txt"
    [ -n "$manager" ] && start_window_manager "$manager"
    e2e_start_game SDL_AUDIODRIVER=dummy
    id=$(e2e_wait_game_window) || fail "no game window"
    wait_for 10 "the window to cover the screen" placed_at "$id" 1920x1080+0+0
    for mode in 1280x720 1920x1080 1280x720; do
        xrandr --output screen --mode "$mode"
        started=$(now_ms)
        wait_for 1 "the window to follow the screen to $mode (it is at $(placement "$id"))" \
            placed_at "$id" "$mode+0+0"
        took=$(($(now_ms) - started))
        echo "${manager:-no window manager}: refitted to $mode in $took ms"
    done
    e2e_wait_frames 3 "$PART: the menu drawn at $mode"
    e2e_screenshot "resolution-${manager:-none}"
    quit_where_shown 1280x720+0+0
}

resolution_run ""
resolution_run openbox
resolution_run icewm
resolution_run xfwm4
echo "monitors: ok"
