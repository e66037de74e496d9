#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The start-up dialog and the missing-driver page, driven for real: Escape leaves the dialog
# open, Quit ends the program with no game window, Help asks the browser for the help page,
# Ok starts the game; on the driver page, continue reaches the menu and download opens the
# publisher's page (the driver help page when the build names no site) and ends the program.
source "$(dirname "$0")/lib.sh"
e2e_start_display

# A stand-in browser launcher that records what it was asked to open.
stub=$(mktemp -d)
cat >"$stub/xdg-open" <<STUB
#!/bin/sh
printf '%s\n' "\$@" >>"$stub/opened"
STUB
chmod +x "$stub/xdg-open"
export PATH="$stub:$PATH"

fail() { echo "FAIL: $*" >&2; cat "$ARTIFACTS/$E2E_NAME.log" >&2 || true; exit 1; }

# Waits until the stand-in launcher was asked to open a line matching the pattern (grep -x,
# fixed string with -F as $2): the game starts it in the background.
wait_opened() {
    local deadline=$((SECONDS + E2E_WAIT_LIMIT))
    until grep -qx ${2:-} -- "$1" "$stub/opened" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "waited $E2E_WAIT_LIMIT s for xdg-open to be asked for $1: $(cat "$stub/opened" 2>/dev/null)"
        sleep 0.05
    done
}

# Escape does nothing; Quit then ends the program without ever opening the game window.
# The dialog takes the keys in order, so Help answered after Escape shows it still open.
e2e_launch
e2e_wait_dialog
xdotool key Escape Tab Tab Tab Return
wait_opened '.*/data/help/index.html'
kill -0 "$GAME_PID" || fail "Escape closed the dialog"
e2e_screenshot dialog
xdotool key Tab Tab Tab Return # from Help round to Quit
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "Quit gave exit status $E2E_STATUS"
grep -q 'could not\|CreateGameWindow' "$ARTIFACTS/$E2E_NAME.log" && fail "a window was made"

# Help opens the help page and leaves the dialog open; Ok afterwards starts the game.
rm -f "$stub/opened"
e2e_launch
e2e_answer_dialog help
wait_opened '.*/data/help/index.html'

kill -0 "$GAME_PID" || fail "Help closed the dialog"
xdotool key Tab Tab Return # from Help round to Ok
e2e_wait_game_window >/dev/null
e2e_settle 2 "the driver page drawn" 0
e2e_screenshot driver_page
# Download: the address opens and the program ends.
e2e_click 600 400
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "download gave exit status $E2E_STATUS"
download=$(e2e_download_address "$(dirname "$(readlink -f "$GAME")")")
wait_opened "$download" -F

# Continue: the menu runs, and a close request ends it cleanly.
e2e_start_game
kill -0 "$GAME_PID" || fail "continue ended the program"
e2e_screenshot after_continue
e2e_close_game
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "close gave exit status $E2E_STATUS"
# "No Music": the menu is silent, while the taquin and the tic-tac-toe play their own music.
# SDL's disk driver writes what the game plays to a file as it plays it (44100 Hz, two
# channels of 16 bits: 176400 bytes a second); the device is opened once, with the menu, so
# each scene's sound follows the one before in that file.
capture="$ARTIFACTS/$E2E_NAME-sound.raw"
second=176400
captured() { # the bytes in the capture so far
    stat -c %s "$capture" 2>/dev/null || echo 0
}
# Prints the largest sample in the capture from byte $1 (to byte $2, or to the end; 0 when
# there is none), then the number of bytes read.
loudest() {
    python3 - "$capture" "$1" "${2:-}" <<'PY'
import array, sys
try:
    data = open(sys.argv[1], "rb").read()
except OSError:
    data = b""
end = int(sys.argv[3]) if sys.argv[3] else len(data)
data = data[int(sys.argv[2]) // 2 * 2 : end // 2 * 2]
samples = array.array("h", data)
print(max(map(abs, samples), default=0), len(data))
PY
}
# Waits until the capture holds $2 bytes after byte $1 ($3 says what for).
wait_captured() {
    local deadline=$((SECONDS + E2E_WAIT_LIMIT))
    until [ "$(captured)" -ge $(($1 + $2)) ]; do
        e2e_expect_running "$3"
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "waited $E2E_WAIT_LIMIT s for $3: $(($(captured) - $1)) of $2 bytes of sound written"
        sleep 0.05
    done
}
# Waits until a sample louder than 100 comes in the capture after byte $1 ($2 says whose).
wait_loud() {
    local deadline=$((SECONDS + E2E_WAIT_LIMIT)) peak bytes
    while :; do
        read -r peak bytes < <(loudest "$1")
        [ "$peak" -gt 100 ] && return 0
        e2e_expect_running "waiting for $2"
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "waited $E2E_WAIT_LIMIT s for $2: $bytes bytes of sound, none louder than $peak"
        sleep 0.1
    done
}
# Waits until the last half second in the capture after byte $1 is silent ($2 says what for):
# the sound of the scene before has ended.
wait_silent() {
    local deadline=$((SECONDS + E2E_WAIT_LIMIT)) size peak bytes
    while :; do
        size=$(captured)
        if [ "$size" -ge $(($1 + second / 2)) ]; then
            read -r peak bytes < <(loudest $((size - second / 2)) "$size")
            [ "$peak" -eq 0 ] && return 0
        fi
        e2e_expect_running "waiting for $2"
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "waited $E2E_WAIT_LIMIT s for $2: the last half second's loudest sample is ${peak:-unknown}"
        sleep 0.1
    done
}
# Presses at $1,$2 (or holds the key $1 with "key") and waits for the first frames of the
# scene it starts, $3 naming it.
start_scene() {
    local mark
    mark=$(e2e_frame_mark)
    if [ "$1" = key ]; then e2e_hold_key "$2"; else e2e_press_at "$1" "$2"; fi
    e2e_settle 3 "$3" "$mark"
}
E2E_DIALOG_ANSWER=nomusic e2e_start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture"
# With music the menu is heard a fifth of a second into the capture; two seconds of silence
# say it plays none.
wait_captured 0 $((2 * second)) "the menu's first two seconds of sound"
read -r peak _ < <(loudest 0 $((2 * second)))
[ "$peak" -eq 0 ] || fail "the menu played music after No Music (a sample of $peak)"
for item in "370 370" "528 355"; do # the taquin, then the tic-tac-toe
    start=$(captured)
    start_scene $item "the game at $item"
    wait_loud "$start" "the music of the game at $item"
    # Back in the menu, which stays silent: what comes next is the next game's alone.
    start=$(captured)
    start_scene key Escape "the menu after the game at $item"
    wait_silent "$start" "the menu silent again after the game at $item"
done
e2e_close_game
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "close gave exit status $E2E_STATUS"
echo "startup dialog and driver page: ok"
