#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Pikabo beside GCompris (Debian's gcompris-qt) under one Xvfb, one run after the other, in turns:
#   - launch to the first frame of the main menu, in ms;
#   - memory of the one process after 5 s in the menu: VmRSS and PSS (smaps_rollup), in MB;
#   - CPU share while idle in the menu (utime + stime over 10 s, mouse still), in % of one core,
#     of the program alone and of the program and the X server together (the X server does the
#     work of showing each frame);
#   - Pikabo only: the interval between its frames in that idle menu, at the swap (median, p99),
#     the time from a click on each of the six menu items to the game's first frame, and the
#     menu's RSS and PSS again after all six games were visited, and the CPU share of each game
#     left idle between moves (program and X server, over 5 s from 3 s after its first frame).
#     Pikabo runs in each of PIKABO_MODES ("normal calm": as it starts, and with --calm).
# Each program runs RUNS times (5 unless told) after one unmeasured warm-up run, which fills the
# page cache and lets GCompris get past its first-run dialog and build its QML cache; the table
# gives the medians and the ratios Pikabo / GCompris.
#
# Frames are timed where they are shown, not by looking at the screen: libbench_swap_stamp.so is
# preloaded into both programs and writes the time of every buffer swap and every GTK paint to a
# log (see tests/bench/shim/SwapStamp.cpp), and bench_input_stamp starts the program, presses
# the keys and the mouse button through XTEST and writes the time of each into the same log, on
# the same clock. Nothing reads the screen while a program is timed.
#
# Pikabo's launch counts only its own work, not a person's reactions: process start to its
# start-up dialog painted, plus Return on the dialog to the missing-driver page drawn (Xvfb's
# OpenGL is a software renderer, so the page always comes; the window's first frame, black,
# comes before it and is shown apart), plus the click on the page to the menu's first frame.
# A game's first frame is told by the loop's order: the frame in which
# the menu sees the click ends the menu and runs the game's start routine, which uploads the
# game's pictures (the first texture upload after the click; the menu uploads none while it
# runs), and is shown without drawing anything new; the game draws the next one.
#
# Usage: tests/bench/peers/compare_with_gcompris.sh BUILD/pikabo
# Environment: RUNS (5), PIKABO_MODES (normal calm), BENCH_SCREEN (640x480x24),
#              GCOMPRIS (/usr/games/gcompris-qt),
#              BENCH_ARTIFACTS (a fresh folder under /tmp; keeps the logs, the menu screens and
#              Pikabo's memory by mapping in the menu and after the games).
set -euo pipefail

PIKABO=$(realpath "${1:?usage: compare_with_gcompris.sh path/to/pikabo}")
BUILD=$(dirname "$PIKABO")
SHIM=$BUILD/libbench_swap_stamp.so
STAMP=$BUILD/bench_input_stamp
GCOMPRIS=${GCOMPRIS:-/usr/games/gcompris-qt}
RUNS=${RUNS:-5}
read -r -a MODES <<<"${PIKABO_MODES:-normal calm}"
SCREEN=${BENCH_SCREEN:-640x480x24}
WORK=${BENCH_ARTIFACTS:-$(mktemp -d /tmp/pikabo-peers.XXXXXX)}
mkdir -p "$WORK/home"
for tool in "$SHIM" "$STAMP" "$BUILD/e2e_list_windows"; do
    [ -e "$tool" ] || { echo "build $(basename "$tool") first (cmake --build build)" >&2; exit 1; }
done
[ -x "$GCOMPRIS" ] || { echo "no $GCOMPRIS: apt-get install gcompris-qt libqt5svg5" >&2; exit 1; }

# shellcheck source=../bench_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../bench_lib.sh"

# The same quiet environment for both: no accessibility bus, no sound server, a scratch HOME.
# Pikabo plays to SDL's dummy audio driver; GCompris runs with --mute and without a PulseAudio
# server to reach (its sound effects and voices are then off).
export HOME=$WORK/home NO_AT_BRIDGE=1 SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset SDL_VIDEODRIVER PULSE_SERVER DBUS_SESSION_BUS_ADDRESS LD_PRELOAD

# The log of the run in progress; every stamp and every frame goes there.
LOG=
# Stamps an action (see bench_input_stamp) and sets STAMPED to its time, in microseconds.
act() {
    "$STAMP" "$LOG" "$@"
    STAMPED=$(awk -v k="$1" '$3 == k { t = $1 } END { print t }' "$LOG")
}
# Starts the program, stamped, with the swap stamp preloaded; sets PID and STAMPED.
launch() {
    BENCH_SWAP_LOG=$LOG LD_PRELOAD=$SHIM "$STAMP" "$LOG" exec "$@" >"${LOG%.log}.out" 2>&1 &
    PID=$!
    BENCH_PIDS+=("$PID")
    STAMPED=
    while [ -z "$STAMPED" ]; do
        STAMPED=$(awk '$3 == "exec" { print $1; exit }' "$LOG" 2>/dev/null || true)
        [ -n "$STAMPED" ] || sleep 0.005
    done
}
# Prints "START END" of the Nth line (1 unless told) of kind $1 that starts after $2; empty
# when there is none yet.
nth_after() {
    awk -v k="$1" -v t="$2" -v n="${3:-1}" \
        '$3 == k && $1 > t && ++seen == n { print $1, $2; exit }' "$LOG"
}
# Waits for that line (at most 20 s) and sets FOUND to its END.
wait_for() {
    local line
    for _ in $(seq 2000); do
        line=$(nth_after "$@")
        if [ -n "$line" ]; then
            FOUND=${line#* }
            return 0
        fi
        kill -0 "$PID" 2>/dev/null || break
        sleep 0.01
    done
    echo "no '$1' line after $2 in $LOG" >&2
    return 1
}
ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b - a) / 1000 }'; }

WINDOW_TOOLS=$BUILD
# shellcheck source=../../support/windows.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/windows.sh"
wait_window() { windows_wait "a window named '$1'" 20 name "$1"; }

# A field of /proc/PID/status (VmRSS unless told) or of /proc/PID/smaps_rollup (Pss...), in MB.
rss_mb() { awk -v f="${2:-VmRSS}:" '$1 == f { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
pss_mb() { awk -v f="${2:-Pss}:" '$1 == f { printf "%.1f", $2 / 1024 }' "/proc/$1/smaps_rollup"; }
# The resident size less what Mesa's software renderer maps (LLVM and the DRI driver): both
# programs carry it under Xvfb, and a hardware driver would replace it.
rss_beside_renderer_mb() {
    awk '/^[0-9a-f]+-[0-9a-f]+ / { soft = ($6 ~ /libLLVM|_dri\.so|libgallium/) }
         $1 == "Rss:" { all += $2; if (soft) gl += $2 }
         END { printf "%.1f", (all - gl) / 1024 }' "/proc/$1/smaps"
}
# Rss and Pss of the process $1 by what is mapped (a library, [heap], anonymous), largest
# first, in kB, into the file $2: where the memory goes.
memory_by_mapping() {
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = ($6 == "" ? "[anonymous]" : $6) }
         $1 == "Rss:" { rss[name] += $2 } $1 == "Pss:" { pss[name] += $2 }
         END { for (n in rss) printf "%8d %8d  %s\n", rss[n], pss[n], n }' "/proc/$1/smaps" |
        sort -rn >"$2"
}
cpu_ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

# Sets RSS, PSS and MEMORY_SPLIT for the process $1.
measure_memory() {
    RSS=$(rss_mb "$1")
    PSS=$(pss_mb "$1")
    MEMORY_SPLIT="rss anon $(rss_mb "$1" RssAnon) + files $(rss_mb "$1" RssFile)"
    MEMORY_SPLIT+=" + shm $(rss_mb "$1" RssShmem); pss anon $(pss_mb "$1" Pss_Anon)"
    MEMORY_SPLIT+=" + files $(pss_mb "$1" Pss_File); $(rss_beside_renderer_mb "$1") MB rss"
    MEMORY_SPLIT+=" beside the GL renderer"
}

# The CPU share of the process $1 alone (CPU) and together with the X server (CPU_WITH_X), in
# % of one core, over the next $2 seconds; the span is stamped in the log as IDLE_FROM and
# IDLE_TO.
measure_cpu() {
    local pid=$1 t0 c0 x0 t1 c1 x1 hz
    hz=$(getconf CLK_TCK)
    act now
    t0=$STAMPED
    IDLE_FROM=$t0
    c0=$(cpu_ticks "$pid")
    x0=$(cpu_ticks "$XSERVER_PID")
    sleep "$2"
    c1=$(cpu_ticks "$pid")
    x1=$(cpu_ticks "$XSERVER_PID")
    act now
    t1=$STAMPED
    IDLE_TO=$t1
    CPU=$(awk -v c="$((c1 - c0))" -v hz="$hz" -v a="$t0" -v b="$t1" \
        'BEGIN { printf "%.1f", c / hz / ((b - a) / 1e6) * 100 }')
    CPU_WITH_X=$(awk -v c="$((c1 - c0 + x1 - x0))" -v hz="$hz" -v a="$t0" -v b="$t1" \
        'BEGIN { printf "%.1f", c / hz / ((b - a) / 1e6) * 100 }')
}

# Memory 5 s after the menu's first frame (CLOCK_MONOTONIC microseconds in $2), then the CPU
# share over the next 10 s, the mouse resting where it was; the idle span is stamped in the log.
# Sets RSS, PSS, MEMORY_SPLIT, CPU, CPU_WITH_X, IDLE_FROM and IDLE_TO.
measure_idle() {
    local pid=$1 menu_at=$2 rest
    act now
    rest=$(awk -v m="$menu_at" -v n="$STAMPED" \
        'BEGIN { r = (m - n) / 1e6 + 5; print (r > 0 ? r : 0) }')
    sleep "$rest"
    measure_memory "$pid"
    measure_cpu "$pid" 10
}

# Median and 99th percentile of the intervals between the swaps of kind $1 between $2 and $3,
# taken at the call ($4 = 1) or at its return ($4 = 2), in ms.
swap_intervals() {
    awk -v k="$1" -v a="$2" -v b="$3" -v f="$4" \
        '$3 == k && $1 >= a && $1 <= b { if (n++) print ($f - last) / 1000; last = $f }' "$LOG" |
        sort -g | awk '{ v[NR] = $1 } END {
            if (NR == 0) { print "n/a n/a"; exit }
            p = int(NR * 0.99 + 0.999); if (p > NR) p = NR
            printf "%.2f %.2f\n", v[int((NR + 1) / 2)], v[p] }'
}

stop_program() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    sleep 1
}

# The menu's items, by the centre of each, in the order the menu lists them.
GAMES=(slide music memory blocks taquin tictactoe)
declare -A ITEM_AT=([slide]="375 80" [music]="528 80" [memory]="312 221" [blocks]="530 215"
    [taquin]="370 370" [tictactoe]="528 355")

# A click on the game's item, 3 s of the game, 5 s of it left idle and Escape back to the menu.
# Sets SCENE (ms from the button going down to the game's first frame shown), LOADING (the
# frame that ran the start routine, from the frame before it, at the swap's call) and
# GAME_CPU (the idle game and the X server, % of one core).
visit_game() {
    local game=$1 pid=$2 down upload loading_frame previous
    # shellcheck disable=SC2086
    act move ${ITEM_AT[$game]}
    sleep 0.3
    act down
    down=$STAMPED
    # Held over two frames, so the polling menu sees it; a tap is the start-up's business.
    sleep 0.03
    act up
    wait_for tex "$down"
    upload=$(nth_after tex "$down" | cut -d' ' -f1)
    wait_for sdl "$upload" 2
    SCENE=$(ms "$down" "$FOUND")
    loading_frame=$(nth_after sdl "$upload" | cut -d' ' -f1)
    previous=$(awk -v t="$upload" '$3 == "sdl" && $1 < t { s = $1 } END { print s }' "$LOG")
    LOADING=$(ms "$previous" "$loading_frame")
    # The pointer rests where the click was; what the start shows (a deal, the first call of
    # the music game) is over by then.
    sleep 3
    measure_cpu "$pid" 5
    GAME_CPU=$CPU_WITH_X
    xdotool keydown Escape
    sleep 0.1
    xdotool keyup Escape
    sleep 1.5
}

# One Pikabo run; sets LAUNCH (ms) and its three parts, RSS, PSS, CPU, the menu's frame
# intervals, the scene starts (SCENES, one "game ms" each) and the memory after the games.
run_pikabo() {
    local tag=$1 mode=$2 dialog id ok first page click menu from to
    LOG=$WORK/pikabo-$tag-$mode.log
    local options=()
    [ "$mode" = calm ] && options=(--calm)
    launch "$PIKABO" "${options[@]}"
    local started=$STAMPED pid=$PID
    wait_for gdk "$started"
    dialog=$FOUND
    id=$(wait_window "Welcome to Pikabo")
    xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
    sleep 0.3

    act key Return
    ok=$STAMPED
    wait_for sdl "$ok"
    first=$FOUND
    # The window's first frame is black; the page's picture is uploaded, then drawn.
    wait_for tex "$ok"
    wait_for sdl "$(nth_after tex "$ok" | cut -d' ' -f1)"
    page=$FOUND

    # The page reacts to the button going down, away from its two buttons; the pointer then
    # rests there, away from every item of the menu.
    act move 100 100
    sleep 0.3
    act down
    click=$STAMPED
    sleep 0.3
    act up
    wait_for sdl "$click"
    menu=$FOUND

    PART_DIALOG=$(ms "$started" "$dialog")
    PART_FIRST=$(ms "$ok" "$first")
    PART_PAGE=$(ms "$ok" "$page")
    PART_MENU=$(ms "$click" "$menu")
    LAUNCH=$(awk -v a="$PART_DIALOG" -v b="$PART_PAGE" -v c="$PART_MENU" \
        'BEGIN { printf "%.1f", a + b + c }')
    measure_idle "$pid" "$menu"
    from=$IDLE_FROM to=$IDLE_TO
    read -r AT_CALL_MEDIAN AT_CALL_P99 <<<"$(swap_intervals sdl "$from" "$to" 1)"
    read -r AT_RETURN_MEDIAN AT_RETURN_P99 <<<"$(swap_intervals sdl "$from" "$to" 2)"
    import -window root "$WORK/pikabo-menu-$tag-$mode.png"
    local rss=$RSS pss=$PSS split=$MEMORY_SPLIT
    memory_by_mapping "$pid" "$WORK/pikabo-$tag-$mode-memory-menu.txt"

    SCENES=()
    local game
    for game in "${GAMES[@]}"; do
        visit_game "$game" "$pid"
        SCENES+=("$game $SCENE $LOADING $GAME_CPU")
    done
    measure_memory "$pid"
    memory_by_mapping "$pid" "$WORK/pikabo-$tag-$mode-memory-after-games.txt"
    RSS_AFTER=$RSS PSS_AFTER=$PSS SPLIT_AFTER=$MEMORY_SPLIT
    RSS=$rss PSS=$pss MEMORY_SPLIT=$split
    stop_program "$pid"
}

# One GCompris run; sets LAUNCH (ms), RSS, PSS and CPU.
run_gcompris() {
    local tag=$1
    LOG=$WORK/gcompris-$tag.log
    # The pointer rests on the hills, away from every button of its menu.
    xdotool mousemove --sync 320 300
    launch "$GCOMPRIS" --window --mute
    local started=$STAMPED pid=$PID
    wait_for glx "$started"
    LAUNCH=$(ms "$started" "$FOUND")
    measure_idle "$pid" "$FOUND"
    import -window root "$WORK/gcompris-menu-$tag.png"
    stop_program "$pid"
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "n/a" }'; }
row() { printf '%-40s %10s %10s %16s\n' "$@"; }

# -br gives a black root, so a program's first picture is a change from black.
bench_start_display "$SCREEN" -br
XSERVER_PID=${BENCH_PIDS[-1]}
echo "display $DISPLAY ($SCREEN), $RUNS runs each, artifacts in $WORK"

run_pikabo warmup normal
run_gcompris warmup
grep -q '^exeCount=[1-9]' "$HOME/.config/gcompris/gcompris-qt.conf" ||
    { echo "GCompris did not record its first run; its welcome dialog would be timed" >&2; exit 1; }

# Pikabo's figures go to the tables P_normal, P_calm, ...; GCompris's to G.
declare -A G
add() { local -n table=$1; table[$2]="${table[$2]:-} $3"; }
for mode in "${MODES[@]}"; do
    declare -A "P_$mode"
done
for run in $(seq "$RUNS"); do
    for mode in "${MODES[@]}"; do
        run_pikabo "$run" "$mode"
        for f in LAUNCH PART_DIALOG PART_FIRST PART_PAGE PART_MENU RSS PSS CPU CPU_WITH_X \
            AT_CALL_MEDIAN AT_CALL_P99 AT_RETURN_MEDIAN AT_RETURN_P99 RSS_AFTER PSS_AFTER; do
            add "P_$mode" "$f" "${!f}"
        done
        echo "run $run pikabo ($mode): launch $LAUNCH ms (dialog $PART_DIALOG + page" \
            "$PART_PAGE + menu $PART_MENU; Return to the window's first frame $PART_FIRST)," \
            "rss $RSS MB, pss $PSS MB ($MEMORY_SPLIT), idle cpu $CPU % ($CPU_WITH_X % with X)"
        echo "                   menu frames at the swap's call: median $AT_CALL_MEDIAN ms," \
            "p99 $AT_CALL_P99 ms; at its return: median $AT_RETURN_MEDIAN ms, p99" \
            "$AT_RETURN_P99 ms"
        line="                   click to the game's first frame (loading frame) idle cpu with X:"
        for s in "${SCENES[@]}"; do
            read -r game scene loading cpu <<<"$s"
            add "P_$mode" "scene_$game" "$scene"
            add "P_$mode" "load_$game" "$loading"
            add "P_$mode" "cpu_$game" "$cpu"
            line+=" $game $scene ms ($loading) $cpu %;"
        done
        echo "$line"
        echo "                   after the six games: rss $RSS_AFTER MB, pss $PSS_AFTER MB" \
            "($SPLIT_AFTER)"
    done
    run_gcompris "$run"
    for f in LAUNCH RSS PSS CPU CPU_WITH_X; do add G "$f" "${!f}"; done
    echo "run $run gcompris: launch $LAUNCH ms, rss $RSS MB, pss $PSS MB ($MEMORY_SPLIT)," \
        "idle cpu $CPU % ($CPU_WITH_X % with X)"
done

gm() { # shellcheck disable=SC2086
    median ${G[$1]}; }
for mode in "${MODES[@]}"; do
    pm() { local -n table="P_$mode"; # shellcheck disable=SC2086
        median ${table[$1]}; }
    echo
    row "median of $RUNS, pikabo $mode" pikabo gcompris "pikabo/gcompris"
    both() { row "$1" "$(pm "$2")" "$(gm "$2")" "$(ratio "$(pm "$2")" "$(gm "$2")")"; }
    both "start to first menu frame (ms)" LAUNCH
    row "  start to dialog painted (ms)" "$(pm PART_DIALOG)" "" ""
    row "  Return on the dialog to first frame" "$(pm PART_FIRST)" "" ""
    row "  Return on the dialog to page drawn" "$(pm PART_PAGE)" "" ""
    row "  driver-page click to menu frame" "$(pm PART_MENU)" "" ""
    both "menu RSS (MB)" RSS
    both "menu PSS (MB)" PSS
    row "menu RSS after the six games (MB)" "$(pm RSS_AFTER)" "" ""
    row "menu PSS after the six games (MB)" "$(pm PSS_AFTER)" "" ""
    both "idle menu CPU (% of one core)" CPU
    both "  with the X server (%)" CPU_WITH_X
    row "menu frame at swap call, median (ms)" "$(pm AT_CALL_MEDIAN)" "" ""
    row "menu frame at swap call, p99 (ms)" "$(pm AT_CALL_P99)" "" ""
    row "menu frame at swap return, median (ms)" "$(pm AT_RETURN_MEDIAN)" "" ""
    row "menu frame at swap return, p99 (ms)" "$(pm AT_RETURN_P99)" "" ""
    for game in "${GAMES[@]}"; do
        row "click to $game's first frame (ms)" "$(pm "scene_$game")" "" ""
        row "  its loading frame (ms)" "$(pm "load_$game")" "" ""
        row "  $game idle, with the X server (%)" "$(pm "cpu_$game")" "" ""
    done
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
