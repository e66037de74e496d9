#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program in the machines it meets: no sound device (it plays silent), the software
# OpenGL of Xvfb (the missing-driver page shows page1.jpg first), a desktop that cannot take
# 640x480 (the frame scaled to fit between bars, clicks mapped back into game pixels), and a
# copy living in a folder whose name holds spaces, quotes and a semicolon (the data is found,
# help and download reach the browser launcher as one exact argument, nothing is run).
source "$(dirname "$0")/lib.sh"

REAL_GAME=$GAME
REAL_DATA=$(cd "$(dirname "$REAL_GAME")" && pwd -P)/data
WORK=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$WORK"' EXIT

fail() { e2e_fail_part "$@"; }
percent_different() { e2e_percent_different "$@"; }

no_box_reported() {
    ! grep -qE 'Could not|file not found|file is|Out of|error' "$ARTIFACTS/$E2E_NAME.log"
}

# Presses at $1,$2 (or holds the key $1 with "key") and waits for the first frames of the
# scene it starts, $3 naming it.
start_scene() {
    local mark
    mark=$(e2e_frame_mark)
    if [ "$1" = key ]; then e2e_hold_key "$2"; else e2e_press_at "$1" "$2"; fi
    e2e_settle 3 "$3" "$mark"
}

# No sound device, on the software OpenGL driver.
PART="no sound device, software OpenGL"
e2e_start_display
e2e_launch SDL_AUDIODRIVER=nosuchdriver
e2e_answer_dialog ok
e2e_wait_game_window >/dev/null
e2e_settle 2 "the driver page drawn" 0
e2e_screenshot environments_driver_page
mean=$(convert "$ARTIFACTS/environments_driver_page.png" -colorspace Gray -format '%[fx:int(mean*1000)]' info:)
[ "$mean" -gt 20 ] || fail "the missing-driver page is black (mean $mean)"
mark=$(e2e_frame_mark)
e2e_click 100 100 0.3
e2e_settle 3 "the menu's first frames without sound" "$mark"
e2e_expect_running "in the menu without sound"
for item in "528 79" "310 220"; do # the music game, then the memory game
    start_scene $item "the game at $item without sound"
    e2e_expect_running "in a game without sound"
    start_scene key Escape "the menu after the game at $item"
done
no_box_reported || fail "a box was shown without a sound device"
e2e_close_game
e2e_wait_exit 10
[ "$E2E_STATUS" -eq 0 ] || fail "exit status $E2E_STATUS"

# A 1280x1024 desktop: the frame is scaled by 2 to 1280x960 and lies 32 pixels down.
PART="scaled full screen"
E2E_SCREEN=1280x1024x24 e2e_start_display
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
e2e_launch
e2e_answer_dialog ok
id=$(e2e_wait_game_window)
geometry=$(e2e_window_geometry "$id")
grep -q 'Geometry: 1280x1024' <<<"$geometry" || fail "window does not cover the desktop: $geometry"
e2e_settle 2 "the driver page drawn" 0
mark=$(e2e_frame_mark)
e2e_click 200 232 0.3 # game pixel (100, 100) on the driver page: continue
e2e_settle 3 "the scaled menu's first frames" "$mark"
e2e_screenshot environments_scaled_menu
start_scene 620 472 "the memory game after the scaled click" # game pixel (310, 220)
e2e_expect_running "after the scaled click on the memory game"
e2e_screenshot environments_scaled_memory
[ "$(percent_different environments_scaled_menu environments_scaled_memory 1280 1024)" -gt 50 ] ||
    fail "the scaled click did not start the memory game"
start_scene key Escape "the scaled menu again"
e2e_press_at 1180 932 # game pixel (590, 450): the quit item
e2e_wait_exit 10
[ "$E2E_STATUS" -eq 0 ] || fail "the scaled quit item did not end the game ($E2E_STATUS)"

# A folder name with spaces, quotes and a semicolon, reached as the executable's folder.
PART="awkward folder name"
e2e_start_display
folder="$WORK/Pika bo's \"games\"; touch OWNED; \$(touch OWNED2)"
mkdir -p "$folder" "$WORK/bin"
cp "$REAL_GAME" "$folder/pikabo"
cp -rL "$REAL_DATA" "$folder/data"
GAME=$folder/pikabo
cat >"$WORK/bin/xdg-open" <<'STUB'
#!/bin/sh
# Records each call and its arguments, one a line, exactly as received.
{ echo "call $#"; for a in "$@"; do printf 'arg %s\n' "$a"; done; } >>"$OPEN_RECORD"
STUB
chmod +x "$WORK/bin/xdg-open"
# Waits until the stand-in launcher has recorded $1 lines: it runs beside the game, and may
# still be writing when the game has gone on or ended.
wait_recorded() {
    local deadline=$((SECONDS + E2E_WAIT_LIMIT))
    until [ "$(cat "$WORK/opened" 2>/dev/null | wc -l)" -ge "$1" ]; do
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "waited $E2E_WAIT_LIMIT s for $1 lines from xdg-open ($2): $(cat "$WORK/opened" 2>/dev/null)"
        sleep 0.05
    done
}
cd "$WORK"
e2e_launch "PATH=$WORK/bin:$PATH" "OPEN_RECORD=$WORK/opened"
e2e_answer_dialog help
wait_recorded 2 "the help page"
xdotool key Tab Tab Return # from Help round to Ok
e2e_wait_game_window >/dev/null
e2e_settle 2 "the driver page drawn" 0
e2e_click 600 400 0.3 # the download button
e2e_wait_exit 10
[ "$E2E_STATUS" -eq 0 ] || fail "download gave exit status $E2E_STATUS"
wait_recorded 4 "the download page"
no_box_reported || fail "the data was not found through the folder's name"
expected_first=$(printf 'call 1\narg %s\n' "$folder/data/help/index.html")
[ "$(head -n 2 "$WORK/opened")" = "$expected_first" ] ||
    fail "help reached the launcher as: $(head -n 2 "$WORK/opened")"
[ "$(sed -n 3p "$WORK/opened")" = "call 1" ] || fail "download not opened once: $(cat "$WORK/opened")"
[ "$(sed -n 4p "$WORK/opened")" = "arg $(e2e_download_address "$folder")" ] ||
    fail "download reached the launcher as: $(sed -n 4p "$WORK/opened")"
[ "$(wc -l <"$WORK/opened")" -eq 4 ] || fail "more calls than help and download: $(cat "$WORK/opened")"
if find "$WORK" -name 'OWNED*' | grep -q .; then fail "part of the folder name ran as a command"; fi
echo "environments: ok"
