#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The game in the player's language: the usage in each language of po/LINGUAS, the start-up
# dialog in French (its title from the French catalog, its Help opening the French help
# pages, Quit still ending the program), and a locale the system does not have, which
# leaves everything English without a word of complaint.
source "$(dirname "$0")/lib.sh"
e2e_start_display

fail() { echo "languages: $*" >&2; cat "$ARTIFACTS/$E2E_NAME.log" >&2 2>/dev/null || true; exit 1; }
OUT=$ARTIFACTS/$E2E_NAME.out
ERR=$ARTIFACTS/$E2E_NAME.err
run() {
    STATUS=0
    timeout 20 env "$@" >"$OUT" 2>"$ERR" || STATUS=$?
}

# The first word of the usage in each language (the catalogs are in the build folder's
# locale/, beside the program).
while read -r language word; do
    [ -e "$E2E_TOOLS/locale/$language/LC_MESSAGES/pikabo.mo" ] || continue
    run LC_ALL=C.UTF-8 LANGUAGE="$language" "$GAME" --help
    [ "$STATUS" = 0 ] || fail "$language: --help gave status $STATUS"
    grep -q "^$word" "$OUT" || fail "$language: --help printed: $(cat "$OUT")"
done <<'WORDS'
fr Utilisation
de Aufruf
es Uso
it Uso
pt_BR Uso
nl Gebruik
WORDS

# A locale this system does not have: English, and nothing on standard error.
run LC_ALL=xx_YY.UTF-8 LANGUAGE=fr "$GAME" --help
grep -q '^Usage: pikabo' "$OUT" || fail "unknown locale: --help printed: $(cat "$OUT")"
[ ! -s "$ERR" ] || fail "unknown locale: standard error had: $(cat "$ERR")"

# A stand-in browser launcher that records what it was asked to open.
stub=$(mktemp -d)
cat >"$stub/xdg-open" <<STUB
#!/bin/sh
printf '%s\n' "\$@" >>"$stub/opened"
STUB
chmod +x "$stub/xdg-open"
export PATH="$stub:$PATH"

# The French dialog: its title names it, its Help (three tabs from the check box) opens the
# French help pages, and Quit (three more) ends the program.
e2e_launch LC_ALL=C.UTF-8 LANGUAGE=fr
dialog=$(e2e_wait_window "Bienvenue dans Pikabo") || fail "no French start-up dialog"
e2e_wait_paint 0 "the French dialog painted"
e2e_focus_window "$dialog" "the French dialog"
e2e_screenshot dialog-fr
xdotool key Tab Tab Tab Return
e2e_wait_until test -s "$stub/opened" ||
    fail "waited $E2E_WAIT_LIMIT s for Aide to ask the browser launcher for a page"
grep -q '/data/help/fr/index.html$' "$stub/opened" ||
    fail "Aide did not open the French help page (opened: $(cat "$stub/opened"))"
xdotool key Tab Tab Tab Return
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "Quit in French gave exit status $E2E_STATUS"

# An unknown locale starts the English dialog and shows no box about it.
e2e_launch LC_ALL=xx_YY.UTF-8 LANGUAGE=fr
dialog=$(e2e_wait_window "Welcome to Pikabo") || fail "no English dialog under an unknown locale"
xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | grep -v '^Welcome to Pikabo' &&
    fail "another window came up beside the dialog"
e2e_focus_window "$dialog" "the English dialog"
xdotool key Tab Tab Return
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "Quit under an unknown locale gave exit status $E2E_STATUS"
