# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the bench scripts (sourced): what they start is ended when they end, and a private
# Xvfb on a display number it picks itself.

BENCH_PIDS=()
bench_cleanup() {
    local pid
    for pid in "${BENCH_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap bench_cleanup EXIT

# bench_start_display SCREEN [XVFB OPTION...]: sets DISPLAY.
bench_start_display() {
    local screen=$1 fifo n
    shift
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$fifo" >/dev/null 2>&1 &
    BENCH_PIDS+=($!)
    read -r -t 20 n <"$fifo" || true
    rm -f "$fifo"
    [ -n "${n:-}" ] || { echo "no Xvfb display could be started" >&2; return 1; }
    export DISPLAY=":$n"
}
