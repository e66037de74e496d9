#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The program's command line and its start without a display: --help and --version answer
# on standard output with status 0, anything else is a usage error on standard error with
# status 2, and none of them opens a window; with no display at all the program says so on
# standard error and fails at once instead of waiting on an invisible page.
source "$(dirname "$0")/lib.sh"
e2e_start_display

fail() { echo "command line: $*" >&2; exit 1; }
OUT=$ARTIFACTS/$E2E_NAME.out
ERR=$ARTIFACTS/$E2E_NAME.err

# Runs the game and waits for it to end; sets STATUS. One that has not ended after
# E2E_WAIT_LIMIT seconds is described (its threads, where they wait) and killed, STATUS 124.
run() {
    local pid deadline=$((SECONDS + E2E_WAIT_LIMIT))
    "$@" >"$OUT" 2>"$ERR" &
    pid=$!
    E2E_PIDS+=("$pid")
    while kill -0 "$pid" 2>/dev/null; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            {
                echo "command line: waited $E2E_WAIT_LIMIT s for '$*' to end; standard error so far:"
                sed 's/^/    /' "$ERR"
            } >&2
            e2e_describe_process "$pid"
            pkill -9 -P "$pid" 2>/dev/null || true
            kill -9 "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
            STATUS=124
            return 0
        fi
        sleep 0.05
    done
    STATUS=0
    wait "$pid" || STATUS=$?
}

run "$GAME" --help
[ "$STATUS" = 0 ] || fail "--help gave status $STATUS"
grep -q '^Usage: pikabo' "$OUT" || fail "--help printed: $(cat "$OUT")"
for option in --window --calm --no-calm; do
    grep -q -- "$option" "$OUT" || fail "--help does not name $option"
done
[ ! -s "$ERR" ] || fail "--help wrote to standard error: $(cat "$ERR")"

run "$GAME" --version
[ "$STATUS" = 0 ] || fail "--version gave status $STATUS"
grep -qx 'pikabo [0-9][0-9.]*' "$OUT" || fail "--version printed: $(cat "$OUT")"

for wrong in --bogus -h level1 --window=yes; do
    run "$GAME" "$wrong"
    [ "$STATUS" = 2 ] || fail "$wrong gave status $STATUS"
    [ ! -s "$OUT" ] || fail "$wrong wrote to standard output"
    grep -q -- "'$wrong'" "$ERR" || fail "$wrong: the error does not name it: $(cat "$ERR")"
    grep -q '^Usage: pikabo' "$ERR" || fail "$wrong: no usage on standard error"
done
# Nothing was opened on the display by any of them.
if xdotool search --onlyvisible --name . >/dev/null 2>&1; then
    fail "a window was opened: $(xdotool search --onlyvisible --name . getwindowname %@)"
fi

# No display: neither X11 nor Wayland is named, and SDL is asked for no driver.
run env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$GAME"
[ "$STATUS" != 124 ] || fail "without a display the program did not end"
[ "$STATUS" != 0 ] || fail "without a display the program ended with status 0"
grep -qi 'display' "$ERR" || fail "without a display nothing was said: $(cat "$ERR")"

# A display that is named but cannot be reached: no offscreen fallback, a failed start.
run env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:999 "$GAME"
[ "$STATUS" != 124 ] || fail "with an unreachable display the program did not end"
[ "$STATUS" != 0 ] || fail "with an unreachable display the program ended with status 0"
grep -q 'CreateGameWindow problem' "$ERR" || fail "with an unreachable display: $(cat "$ERR")"
echo "command line: ok"
