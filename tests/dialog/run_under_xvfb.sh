#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on a private Xvfb (the display number Xvfb picks itself, so runs side
# by side never meet), for tests that measure the real toolkit's widgets.
#
#   tests/dialog/run_under_xvfb.sh PROGRAM [ARGUMENT...]
set -euo pipefail
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$fifo"' EXIT
number=""
read -r -t 60 number <"$fifo" || true
[ -n "$number" ] || { echo "Xvfb did not tell its display number within 60 s" >&2; exit 1; }
unset WAYLAND_DISPLAY
DISPLAY=":$number" NO_AT_BRIDGE=1 "$@"
