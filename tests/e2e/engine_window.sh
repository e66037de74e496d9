#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The real game on a 640x480x16 display: its full-screen window covers the screen exactly,
# frames keep coming, the pointer picture is drawn under the mouse with its hot spot on the
# mouse, and the program ends with status 0 when its window is asked to close, when the
# window is destroyed and when the session ends it (SIGTERM). On a desktop without a
# 640x480 mode the frame is letterboxed and the pointer still lands under the mouse.
source "$(dirname "$0")/lib.sh"
e2e_start_display

DATA="$(dirname "$GAME")/data"
fail() { echo "FAIL: $*" >&2; cat "$ARTIFACTS/$E2E_NAME.log" >&2 || true; exit 1; }

# Pixels of the pointer picture that are opaque and lie inside a patch of one colour, as
# "x y r g b" lines (top-left origin): they must show unchanged on the screen, whatever lies
# beneath. The file is read the way the game reads it: an optional "pihs" prefix, an 18-byte
# header, then 32-bit B, G, R, A rows, bottom row first.
opaque_pointer_pixels() {
    od -An -v -tu1 "$DATA/gfx/arrow.tga" | tr -s ' ' '\n' | grep . | awk '
        { byte[n++] = $1 }
        function near(p, q,   s, t) { split(p, s, " "); split(q, t, " ")
            return (s[1]-t[1])^2 < 64 && (s[2]-t[2])^2 < 64 && (s[3]-t[3])^2 < 64 }
        END {
            o = (byte[0] == 112 && byte[1] == 105 && byte[2] == 104 && byte[3] == 115) ? 4 : 0
            w = byte[o+12] + 256 * byte[o+13]; h = byte[o+14] + 256 * byte[o+15]
            if (byte[o+16] != 32) exit
            for (y = 0; y < h; y++) for (x = 0; x < w; x++) {
                i = o + 18 + 4 * ((h - 1 - y) * w + x)
                c[x, y] = byte[i+2] " " byte[i+1] " " byte[i]; a[x, y] = byte[i+3]
            }
            for (y = 1; y < h - 1; y++) for (x = 1; x < w - 1; x++) {
                ok = 1
                for (dy = -1; dy <= 1; dy++) for (dx = -1; dx <= 1; dx++)
                    if (a[x+dx, y+dy] < 255 || !near(c[x, y], c[x+dx, y+dy])) ok = 0
                if (ok) print x, y, c[x, y]
            }
        }'
}

# Fails unless screenshot $1 shows the pointer picture with its pixel (15, 15) on the game
# pixel ($2, $3); the frame may be scaled by $4 and placed at ($5, $6) on the screen.
expect_pointer_at() {
    local shot=$1 mx=$2 my=$3 scale=${4:-1} frameX=${5:-0} frameY=${6:-0}
    local pixels screen ox oy size
    pixels=$(opaque_pointer_pixels)
    [ -n "$pixels" ] || fail "no opaque pixel in the pointer picture"
    # Only the screen around the pointer is read: the picture is 56x80, its hot spot 15
    # pixels in, and a whole screen as text takes seconds.
    read -r ox oy size < <(awk -v x="$mx" -v y="$my" -v s="$scale" -v fx="$frameX" -v fy="$frameY" '
        function atLeast0(v) { return v < 0 ? 0 : int(v) }
        BEGIN { print atLeast0(fx + (x - 20) * s), atLeast0(fy + (y - 20) * s), int(100 * s) }')
    screen=$(convert "$shot" -crop "${size}x${size}+$ox+$oy" +repage -depth 8 txt:- |
        awk -F'[(), :]+' -v ox="$ox" -v oy="$oy" 'NR > 1 { print $1 + ox, $2 + oy, $3, $4, $5 }')
    # A 16-bit screen keeps 5 or 6 bits of each channel.
    awk -v left=$((mx - 15)) -v top=$((my - 15)) -v scale="$scale" -v fx="$frameX" -v fy="$frameY" '
        NR == FNR { s[$1, $2] = $3 " " $4 " " $5; next }
        { n++; sx = int(fx + (left + $1 + 0.5) * scale); sy = int(fy + (top + $2 + 0.5) * scale)
          split(s[sx, sy], v, " ")
          if (($3-v[1])^2 > 144 || ($4-v[2])^2 > 144 || ($5-v[3])^2 > 144) bad++ }
        END { if (n == 0 || bad > n / 20) { print bad " of " n " pointer pixels differ"; exit 1 } }
    ' <(echo "$screen") <(echo "$pixels") || fail "pointer not drawn at ($mx, $my) in $shot"
}

# Fails unless screenshot $1 is black all over the rectangle $2 (ImageMagick geometry).
expect_black() {
    local brightest
    brightest=$(convert "$1" -crop "$2" +repage -colorspace gray -format '%[fx:maxima]' info:)
    [ "$brightest" = 0 ] || fail "$2 of $1 is not black"
}

# One run: the window, frames, the pointer; then the window is destroyed.
e2e_start_game SDL_AUDIODRIVER=dummy
id=$(e2e_wait_game_window) || fail "no game window"
geometry=$(e2e_window_geometry "$id")
grep -q 'Position: 0,0' <<<"$geometry" || fail "window not at the screen's corner: $geometry"
grep -q 'Geometry: 640x480' <<<"$geometry" || fail "window does not cover the screen: $geometry"
# The frame that follows the one under way when the pointer arrived draws it there.
e2e_move_pointer 200 150
e2e_wait_frames 3 "the pointer moved to 200,150"
e2e_screenshot engine_pointer_a
e2e_wait_frames 3 "frames after the first screenshot"
e2e_screenshot engine_pointer_b
changed=$(compare -metric AE "$ARTIFACTS/engine_pointer_a.png" "$ARTIFACTS/engine_pointer_b.png" null: 2>&1 || true)
[ "${changed%% *}" != 0 ] || fail "the screen did not change: no frames are drawn"
expect_pointer_at "$ARTIFACTS/engine_pointer_b.png" 200 150
e2e_move_pointer 452 371
e2e_wait_frames 3 "the pointer moved to 452,371"
e2e_screenshot engine_pointer_moved
expect_pointer_at "$ARTIFACTS/engine_pointer_moved.png" 452 371
kill -0 "$GAME_PID" || fail "the game ended by itself"
xdotool windowclose "$id"
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "destroying the window gave exit status $E2E_STATUS"

# A close request, as from a window manager's close button.
e2e_start_game SDL_AUDIODRIVER=dummy
e2e_close_game
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "a close request gave exit status $E2E_STATUS"

# The end of the session.
e2e_start_game SDL_AUDIODRIVER=dummy
kill -TERM "$GAME_PID"
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "SIGTERM gave exit status $E2E_STATUS"
# A desktop without a 640x480 mode: the frame is scaled to fit, centred between black bars,
# and the pointer follows the mouse in game pixels. 1024x600 holds it at 800x600 from x 112.
E2E_SCREEN=1024x600x16 e2e_start_display
e2e_start_game SDL_AUDIODRIVER=dummy
id=$(e2e_wait_game_window) || fail "no game window on the wide desktop"
geometry=$(e2e_window_geometry "$id")
grep -q 'Geometry: 1024x600' <<<"$geometry" || fail "window does not cover the desktop: $geometry"
e2e_move_pointer 512 300
e2e_wait_frames 3 "the pointer moved to 512,300"
e2e_screenshot engine_letterbox
expect_pointer_at "$ARTIFACTS/engine_letterbox.png" 320 240 1.25 112 0
expect_black "$ARTIFACTS/engine_letterbox.png" 112x600+0+0
expect_black "$ARTIFACTS/engine_letterbox.png" 112x600+912+0
e2e_close_game
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "a close request gave exit status $E2E_STATUS"
echo "game window: ok"
