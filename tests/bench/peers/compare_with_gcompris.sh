#!/usr/bin/env bash
# Pikabo beside GCompris (Debian's gcompris-qt) under one Xvfb, one run after the other, in turns:
#   - launch to the first frame of the main menu, in ms;
#   - resident memory (VmRSS of the one process) after 5 s in the menu, in MB;
#   - CPU share while idle in the menu (utime + stime over 10 s, mouse still), in % of one core.
# Each program runs RUNS times (3 unless told) after one unmeasured warm-up run, which fills the
# page cache and lets GCompris get past its first-run dialog and build its QML cache; the table
# gives the medians and the ratios Pikabo / GCompris.
#
# Pikabo's launch counts only its own work, not a person's reactions: process start to its
# start-up dialog drawn, plus Ok pressed to the missing-driver page drawn (Xvfb's OpenGL is a
# software renderer, so the page always comes), plus the click on the page to the menu drawn.
#
# "Drawn" is told by bench_screen_watch: the time at which the screen arrived at the picture it
# then settles on (a small animation allowed), sampled every few ms from the X server.
#
# Usage: tests/bench/peers/compare_with_gcompris.sh BUILD/pikabo
# Environment: RUNS (3), BENCH_SCREEN (640x480x24), GCOMPRIS (/usr/games/gcompris-qt),
#              BENCH_ARTIFACTS (a fresh folder under /tmp; keeps the logs and the menu screens).
set -euo pipefail

PIKABO=$(realpath "${1:?usage: compare_with_gcompris.sh path/to/pikabo}")
WATCH=$(dirname "$PIKABO")/bench_screen_watch
GCOMPRIS=${GCOMPRIS:-/usr/games/gcompris-qt}
RUNS=${RUNS:-3}
SCREEN=${BENCH_SCREEN:-640x480x24}
WORK=${BENCH_ARTIFACTS:-$(mktemp -d /tmp/pikabo-peers.XXXXXX)}
mkdir -p "$WORK/home"
[ -x "$WATCH" ] || { echo "build bench_screen_watch first (cmake --build build)" >&2; exit 1; }
[ -x "$GCOMPRIS" ] || { echo "no $GCOMPRIS: apt-get install gcompris-qt" >&2; exit 1; }

PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT

# One Xvfb for both, on a display number it picks itself; -br gives a black root, so a program's
# first picture is a change from black.
start_display() {
    local fifo n
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "$SCREEN" -br -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    PIDS+=($!)
    read -r -t 20 n <"$fifo" || true
    rm -f "$fifo"
    [ -n "$n" ] || { echo "no Xvfb display could be started" >&2; return 1; }
    export DISPLAY=":$n"
}

# The same quiet environment for both: no accessibility bus, no sound server, a scratch HOME.
# Pikabo plays to SDL's dummy audio driver; GCompris runs with --mute and without a PulseAudio
# server to reach (its sound effects and voices are then off).
export HOME=$WORK/home NO_AT_BRIDGE=1 SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset SDL_VIDEODRIVER PULSE_SERVER DBUS_SESSION_BUS_ADDRESS

# The dialog and the driver page are still pictures. Both menus move a little (Pikabo's stars
# turn, about 7 % of the screen away from the settled picture; GCompris's clouds drift): the same
# allowance for both, well under what a change of scene or a missing part of the menu makes.
STILL=1
MENU_MOTION=${BENCH_MENU_MOTION:-12}

now() { date +%s.%N; }
ms_between() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", (b - a) * 1000 }'; }

# Starts the watch; returns once it holds the starting picture. Its answer comes from
# watch_arrival, called directly (not in $(...): only this shell can wait for the watch).
# $1 names the trace kept in the artifacts; $2 is the share of the screen, in percent, that may
# still change in the settled picture.
watch_start() {
    rm -f "$WORK/ready"
    "$WATCH" --ready "$WORK/ready" --trace "$WORK/trace-$1.txt" --tolerance "$2" --timeout 60 \
        >"$WORK/watch.out" &
    WATCH_PID=$!
    PIDS+=("$WATCH_PID")
    while [ ! -e "$WORK/ready" ]; do
        kill -0 "$WATCH_PID" 2>/dev/null || { echo "the screen watch failed" >&2; return 1; }
        sleep 0.01
    done
}
# Sets the variable named $1 to the time the screen arrived at its settled picture.
watch_arrival() {
    wait "$WATCH_PID" || { echo "the screen did not settle ($2)" >&2; return 1; }
    printf -v "$1" '%s' "$(cut -d' ' -f1 "$WORK/watch.out")"
}

wait_window() {
    local id
    for _ in $(seq 400); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    echo "window '$1' did not appear" >&2
    return 1
}

# VmRSS of the process, in MB; $2 names another field of /proc/PID/status (RssAnon, RssFile).
rss_mb() { awk -v f="${2:-VmRSS}:" '$1 == f { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
# The same, less what Mesa's software renderer maps (LLVM and the DRI driver): both programs
# carry it under Xvfb, and a hardware driver would replace it.
rss_beside_renderer_mb() {
    awk '/^[0-9a-f]+-[0-9a-f]+ / { soft = ($6 ~ /libLLVM|_dri\.so|libgallium/) }
         $1 == "Rss:" { all += $2; if (soft) gl += $2 }
         END { printf "%.1f", (all - gl) / 1024 }' "/proc/$1/smaps"
}
cpu_ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

# Memory 5 s after the menu's first frame, then the CPU share over the next 10 s, the mouse
# resting where it was. Sets RSS and CPU.
measure_idle() {
    local pid=$1 menu_at=$2 rest t0 c0 t1 c1
    rest=$(awk -v m="$menu_at" -v n="$(now)" 'BEGIN { r = m + 5 - n; print (r > 0 ? r : 0) }')
    sleep "$rest"
    RSS=$(rss_mb "$pid")
    RSS_LOCAL=$(rss_beside_renderer_mb "$pid")
    RSS_SPLIT="anon $(rss_mb "$pid" RssAnon) + files $(rss_mb "$pid" RssFile)"
    RSS_SPLIT+=" + shm $(rss_mb "$pid" RssShmem); $RSS_LOCAL MB beside the GL renderer"
    t0=$(now)
    c0=$(cpu_ticks "$pid")
    sleep 10
    c1=$(cpu_ticks "$pid")
    t1=$(now)
    CPU=$(awk -v c="$((c1 - c0))" -v hz="$(getconf CLK_TCK)" -v a="$t0" -v b="$t1" \
        'BEGIN { printf "%.1f", c / hz / (b - a) * 100 }')
}

stop_program() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    sleep 1
}

# One Pikabo run; sets LAUNCH (ms), RSS, CPU and the three parts of LAUNCH.
run_pikabo() {
    local tag=$1 pid t0 dialog id ok page click menu
    watch_start "pikabo-$tag-dialog" "$STILL"
    t0=$(now)
    "$PIKABO" >"$WORK/pikabo-$tag.log" 2>&1 &
    pid=$!
    PIDS+=("$pid")
    watch_arrival dialog "Pikabo's start-up dialog"
    id=$(wait_window "Welcome to Pikabo")
    xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
    sleep 0.3

    watch_start "pikabo-$tag-page" "$STILL"
    ok=$(now)
    xdotool key Return
    watch_arrival page "Pikabo's missing-driver page"

    # The page reacts to the button going down, away from its two buttons; the pointer then
    # rests there, away from every item of the menu.
    xdotool mousemove --sync 100 100
    sleep 0.3
    watch_start "pikabo-$tag-menu" "$MENU_MOTION"
    click=$(now)
    xdotool mousedown 1
    sleep 0.3
    xdotool mouseup 1
    watch_arrival menu "Pikabo's menu"

    PART_DIALOG=$(ms_between "$t0" "$dialog")
    PART_PAGE=$(ms_between "$ok" "$page")
    PART_MENU=$(ms_between "$click" "$menu")
    LAUNCH=$((PART_DIALOG + PART_PAGE + PART_MENU))
    measure_idle "$pid" "$menu"
    import -window root "$WORK/pikabo-menu-$tag.png"
    stop_program "$pid"
}

# One GCompris run; sets LAUNCH (ms), RSS and CPU.
run_gcompris() {
    local tag=$1 pid t0 menu
    # The pointer rests on the hills, away from every button of its menu.
    xdotool mousemove --sync 320 300
    watch_start "gcompris-$tag-menu" "$MENU_MOTION"
    t0=$(now)
    "$GCOMPRIS" --window --mute >"$WORK/gcompris-$tag.log" 2>&1 &
    pid=$!
    PIDS+=("$pid")
    watch_arrival menu "GCompris's menu"
    LAUNCH=$(ms_between "$t0" "$menu")
    measure_idle "$pid" "$menu"
    import -window root "$WORK/gcompris-menu-$tag.png"
    stop_program "$pid"
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "n/a" }'; }

start_display
echo "display $DISPLAY ($SCREEN), $RUNS runs each, artifacts in $WORK"

run_pikabo warmup
run_gcompris warmup
grep -q '^exeCount=[1-9]' "$HOME/.config/gcompris/gcompris-qt.conf" ||
    { echo "GCompris did not record its first run; its welcome dialog would be timed" >&2; exit 1; }

P_LAUNCH=() P_RSS=() P_LOCAL=() P_CPU=() G_LAUNCH=() G_RSS=() G_LOCAL=() G_CPU=()
for run in $(seq "$RUNS"); do
    run_pikabo "$run"
    P_LAUNCH+=("$LAUNCH") P_RSS+=("$RSS") P_LOCAL+=("$RSS_LOCAL") P_CPU+=("$CPU")
    echo "run $run pikabo:   launch $LAUNCH ms (dialog $PART_DIALOG + page $PART_PAGE +" \
        "menu $PART_MENU), rss $RSS MB ($RSS_SPLIT), idle cpu $CPU %"
    run_gcompris "$run"
    G_LAUNCH+=("$LAUNCH") G_RSS+=("$RSS") G_LOCAL+=("$RSS_LOCAL") G_CPU+=("$CPU")
    echo "run $run gcompris: launch $LAUNCH ms, rss $RSS MB ($RSS_SPLIT), idle cpu $CPU %"
done

pl=$(median "${P_LAUNCH[@]}") pr=$(median "${P_RSS[@]}") pc=$(median "${P_CPU[@]}")
gl=$(median "${G_LAUNCH[@]}") gr=$(median "${G_RSS[@]}") gc=$(median "${G_CPU[@]}")
pm=$(median "${P_LOCAL[@]}") gm=$(median "${G_LOCAL[@]}")
echo
printf '%-28s %10s %10s %18s\n' "median of $RUNS" pikabo gcompris "pikabo/gcompris"
printf '%-28s %10s %10s %18s\n' "launch to menu (ms)" "$pl" "$gl" "$(ratio "$pl" "$gl")"
printf '%-28s %10s %10s %18s\n' "resident memory (MB)" "$pr" "$gr" "$(ratio "$pr" "$gr")"
printf '%-28s %10s %10s %18s\n' " beside the GL renderer" "$pm" "$gm" "$(ratio "$pm" "$gm")"
printf '%-28s %10s %10s %18s\n' "idle CPU (% of one core)" "$pc" "$gc" "$(ratio "$pc" "$gc")"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
