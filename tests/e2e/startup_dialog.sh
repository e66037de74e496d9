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
e2e_launch
dialog=$(e2e_wait_window "Welcome to Pikabo")
xdotool windowfocus "$dialog"
sleep 0.3
xdotool key Escape
sleep 0.5
kill -0 "$GAME_PID" || fail "Escape closed the dialog"
e2e_screenshot dialog
xdotool key Tab Tab Return
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "Quit gave exit status $E2E_STATUS"
grep -q 'could not\|CreateGameWindow' "$ARTIFACTS/$E2E_NAME.log" && fail "a window was made"

# Help opens the help page and leaves the dialog open; Ok afterwards starts the game.
e2e_launch
e2e_answer_dialog help
wait_opened '.*/data/help/index.html'

kill -0 "$GAME_PID" || fail "Help closed the dialog"
xdotool key Tab Tab Return # from Help round to Ok
e2e_wait_game_window >/dev/null
sleep 1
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
# Each change of scene opens the sound device anew, which starts the capture file over.
capture="$ARTIFACTS/$E2E_NAME-sound.raw"
loudest() { # the largest sample in the capture, 0 when there is none
    python3 - "$capture" <<'PY'
import struct, sys
try:
    data = open(sys.argv[1], "rb").read()
except OSError:
    data = b""
data = data[: len(data) // 2 * 2]
print(max((abs(v) for v in struct.unpack("<%dh" % (len(data) // 2), data)), default=0))
PY
}
E2E_DIALOG_ANSWER=nomusic e2e_start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture"
sleep 3
[ "$(loudest)" -eq 0 ] || fail "the menu played music after No Music"
for item in "370 370" "528 355"; do # the taquin, then the tic-tac-toe
    e2e_click $item
    sleep 3
    [ "$(loudest)" -gt 100 ] || fail "no music in the game at $item"
    xdotool keydown Escape
    sleep 0.3
    xdotool keyup Escape
    sleep 1
done
e2e_close_game
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "close gave exit status $E2E_STATUS"
echo "startup dialog and driver page: ok"
