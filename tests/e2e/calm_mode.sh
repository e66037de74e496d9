#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Calm mode on the real program: with --calm the menu stands still, and once nothing moves
# not a frame is swapped for a second, until the pointer moves and a frame comes again; the
# desktop's setting for less animation (GTK's, from a settings file of the run's own) makes
# the game calm without the option, and --no-calm keeps the menu turning despite it. The
# swaps are counted by the swap stamp (tests/bench/shim) preloaded into the game.
source "$(dirname "$0")/lib.sh"

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
e2e_start_display

[ -e "$E2E_TOOLS/libbench_swap_stamp.so" ] ||
    { echo "calm mode: the swap stamp (libbench_swap_stamp.so) is not built" >&2; exit 1; }
# A desktop that asks for less animation: GTK reads its own settings file, and GNOME's
# settings stay at their defaults in a scratch home.
DESKTOP=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$DESKTOP"' EXIT
mkdir -p "$DESKTOP/config/gtk-3.0"
printf '[Settings]\ngtk-enable-animations=false\n' >"$DESKTOP/config/gtk-3.0/settings.ini"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# The frames the game has swapped, from the frame log e2e_launch gives it.
swap_count() { e2e_frame_count; }

# Waits (at most 60 s, the machine may be busy) for a whole second without a swap.
wait_for_a_still_second() {
    local count since now n
    count=$(swap_count)
    since=$(now_ms)
    local limit=$(( since + 60000 ))
    while :; do
        sleep 0.1
        now=$(now_ms)
        n=$(swap_count)
        if [ "$n" != "$count" ]; then
            count=$n
            since=$now
        elif [ $(( now - since )) -ge 1000 ]; then
            return 0
        fi
        [ "$now" -lt "$limit" ] || e2e_fail_part "a frame was swapped in every second for a minute ($count swaps)"
    done
}

# Waits (at most E2E_WAIT_LIMIT seconds) until $1 more frames than $2 have been swapped.
wait_for_swaps() {
    local want=$(( $2 + $1 )) deadline=$((SECONDS + E2E_WAIT_LIMIT))
    until [ "$(swap_count)" -ge "$want" ]; do
        [ "$SECONDS" -lt "$deadline" ] ||
            e2e_fail_part "waited $E2E_WAIT_LIMIT s for $1 more swaps after $2, saw $(swap_count)"
        sleep 0.05
    done
}

# Starts the game to its menu. The usual start waits for frames after each press, and a calm
# menu shows a frame only when something changes: here the press on the driver page is
# followed by the menu's first frame, and nothing else is awaited.
start() { # settings and options for the game
    e2e_launch HOME="$DESKTOP" "$@"
    e2e_answer_dialog ok
    e2e_wait_game_window >/dev/null
    e2e_settle 2 "$PART: the driver page drawn" 0
    local mark
    mark=$(e2e_frame_mark)
    e2e_move_pointer 100 100
    xdotool mousedown 1
    # Held as a child presses: the page leaves on the press, and no frame tells when.
    sleep 0.3
    xdotool mouseup 1
    e2e_settle 1 "$PART: the menu's first frame" "$mark"
    e2e_expect_running "$PART: before the menu"
}

PART="--calm"
start --calm
wait_for_a_still_second
before=$(swap_count)
xdotool mousemove 130 110
wait_for_swaps 1 "$before"

PART="a window over the calm menu, gone again"
wait_for_a_still_second
e2e_screenshot calm_before
before=$(swap_count)
xmessage -geometry 240x120+200+180 "over the menu" &
COVER=$!
E2E_PIDS+=("$COVER")
e2e_wait_window xmessage >/dev/null
kill "$COVER"
wait "$COVER" 2>/dev/null || true
# What the window showed under it is gone: the game must draw the menu again.
wait_for_swaps 1 "$before"
wait_for_a_still_second
e2e_screenshot calm_after
changed=$(e2e_region_difference 640x480+0+0 calm_before calm_after)
[ "$changed" = 0 ] || e2e_fail_part "$changed pixels differ from the menu before it was covered"
e2e_quit_from_menu

PART="the desktop's setting"
start XDG_CONFIG_HOME="$DESKTOP/config"
wait_for_a_still_second
e2e_quit_from_menu

PART="--no-calm over the desktop's setting"
start XDG_CONFIG_HOME="$DESKTOP/config" --no-calm
# The menu turns: frames keep coming while the pointer rests, many more than the few a calm
# menu shows after its start.
before=$(swap_count)
wait_for_swaps 30 "$before"
e2e_quit_from_menu
echo "calm_mode: ok"
