# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the whole-program tests: a private Xvfb at the game's own mode, the game started
# on it, and helpers to drive and look at it. Source it, call e2e_start_display, then
# e2e_start_game: it answers the start-up dialog and passes the missing-driver page that
# Xvfb's software OpenGL brings up, so the menu is running when it returns.
#
# A busy machine makes every step slow, never wrong: each helper waits for what it needs (a
# window on the screen, frames the game has shown, its exit) for up to E2E_WAIT_LIMIT seconds
# (60 unless told) and says what it waited for when it fails. No command ends a script
# silently: a failure that set -e turns into the end names its line and command.
set -eEuo pipefail

GAME=${1:?usage: script.sh path/to/pikabo}
# The helper programs sit beside the game in a build folder; an installed game is given
# them in E2E_TOOLS.
E2E_TOOLS=${E2E_TOOLS:-$(cd "$(dirname "$GAME")" && pwd)}
ARTIFACTS=${E2E_ARTIFACTS:-/tmp/pikabo-e2e}
mkdir -p "$ARTIFACTS"
E2E_PIDS=()
E2E_WAIT_LIMIT=${E2E_WAIT_LIMIT:-60}
E2E_NAME=$(basename "$0" .sh)

# Runs only where set -e is about to end the script (in $(...) bash turns -e off, and there a
# failure is the caller's to judge).
e2e_on_error() {
    [[ $- == *e* ]] || return 0
    echo "$E2E_NAME: $(basename "$2"), line $3: '$4' failed with status $1" >&2
    [ -f "$ARTIFACTS/$E2E_NAME.log" ] && tail -n 20 "$ARTIFACTS/$E2E_NAME.log" | sed 's/^/  log: /' >&2
    return 0
}
trap 'e2e_on_error $? "${BASH_SOURCE[0]}" "$LINENO" "$BASH_COMMAND"' ERR

WINDOW_TOOLS=$E2E_TOOLS
# shellcheck source=../support/windows.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/windows.sh"
# Each run is a session of its own: runs side by side, and a game played on the desktop
# meanwhile, never meet in the lock that allows one copy of the game per session.
E2E_RUNTIME=$(mktemp -d)
export XDG_RUNTIME_DIR=$E2E_RUNTIME
# Nor does the desktop's wish for less animation: a calm game shows a frame only when its
# picture changes, and the scripts wait for frames. GNOME's settings stay at their defaults
# and GTK finds no settings file; calm_mode.sh gives the game one of its own.
export GSETTINGS_BACKEND=memory
export XDG_CONFIG_HOME=$E2E_RUNTIME/config

e2e_cleanup() {
    local pid
    # A process stopped with SIGSTOP (a stalled server, a frozen game) ends only once it
    # goes on; the wait below would wait for it for ever.
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null && kill -CONT "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$E2E_RUNTIME"
}
trap e2e_cleanup EXIT

# Starts Xvfb at 640x480x16 on a display number it picks itself (so tests running side by
# side never share one) and exports DISPLAY.
e2e_start_display() {
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-640x480x16}" -nolisten tcp -noreset 3>"$fifo" \
        >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    local n
    read -r -t "$E2E_WAIT_LIMIT" n <"$fifo" || true
    rm -f "$fifo"
    [ -n "$n" ] || { echo "$E2E_NAME: waited $E2E_WAIT_LIMIT s for Xvfb to name its display" >&2; return 1; }
    export DISPLAY=":$n"
}

# Waits until a window whose title (or instance) matches the regular expression $1 is on the
# screen; prints its id.
e2e_wait_window() {
    windows_wait "a window named '$1'" "$E2E_WAIT_LIMIT" name "$1" || e2e_say_game_state
}

# Waits until the game's own window (640 x 480 or larger, its class the program's id, on the
# screen) is there; prints its id. SDL names it in UTF-8 only; the class tells it from the
# start-up dialog and the boxes, which are smaller.
e2e_wait_game_window() {
    windows_wait "the game's window (class pikabo, 640x480 or larger)" "$E2E_WAIT_LIMIT" \
        class pikabo 640 480 || e2e_say_game_state
}

# Prints the window's place and size as "xdotool getwindowgeometry" does; fails, saying so,
# when the window is not on the screen (any more).
e2e_window_geometry() {
    local geometry
    geometry=$(windows_geometry "$1") || return 1
    printf 'Window %s\n  Position: %s (screen: 0)\n  Geometry: %s\n' "$1" \
        "$(sed 's/^[0-9]*x[0-9]*+\([-0-9]*\)+\([-0-9]*\)$/\1,\2/' <<<"$geometry")" "${geometry%%+*}"
}

# After a wait in vain: whether the game still runs, and its exit status; status 1.
e2e_say_game_state() {
    if [ -z "${GAME_PID:-}" ]; then
        echo "  (no game was started)" >&2
    elif kill -0 "$GAME_PID" 2>/dev/null; then
        echo "  (the game, pid $GAME_PID, still runs)" >&2
    else
        echo "  (the game, pid $GAME_PID, has ended)" >&2
    fi
    return 1
}

# The number of frames the game started last has shown (its swaps in the frame log; with a
# mark, only those after the first picture loaded since the mark).
e2e_frame_count() {
    if [ -n "${E2E_FRAMES:-}" ] && [ -f "$E2E_FRAMES" ]; then
        awk -v mark="${1:-}" 'NR > mark + 0 && $3 == "tex" { loaded = 1 }
            NR > mark + 0 && $3 == "sdl" && (mark == "" || loaded) { n++ }
            END { print n + 0 }' "$E2E_FRAMES"
    else
        echo 0
    fi
}

# A mark in the frame log, for e2e_frame_count and e2e_settle: the lines so far.
e2e_frame_mark() {
    if [ -n "${E2E_FRAMES:-}" ] && [ -f "$E2E_FRAMES" ]; then
        awk 'END { print NR }' "$E2E_FRAMES"
    else
        echo 0
    fi
}

# The ids of the game's small windows on the screen (its class, narrower than its window):
# the start-up dialog and the boxes.
e2e_small_windows() {
    windows_list | awk '$5 ~ /pikabo/ { split($3, size, "x"); if (size[1] + 0 < 640) print $1 }'
}

# Notes the small windows on the screen before an action, so that e2e_settle can tell a box
# the action brought up.
e2e_note_boxes() {
    E2E_BOXES_BEFORE=$(e2e_small_windows)
}

# After frames waited for in vain: what the screen holds and where the game is. A game whose
# picture stands still swaps nothing (a frame that is the picture already on the screen is not
# shown again), one that takes itself for being in the background waits for a message, one
# held in a call shows it in its threads' stacks.
e2e_say_why_no_frames() {
    echo "  the windows on the screen (id, place, size, instance, class, title):" >&2
    windows_list | sed 's/^/    /' >&2
    echo "  the keyboard focus: $(xdotool getwindowfocus 2>/dev/null || echo none)" >&2
    if [ -n "${E2E_FRAMES:-}" ] && [ -f "$E2E_FRAMES" ]; then
        echo "  the frame log's last lines (start and end in microseconds, kind):" >&2
        tail -n 5 "$E2E_FRAMES" | sed 's/^/    /' >&2
    fi
    if [ -n "${GAME_PID:-}" ] && kill -0 "$GAME_PID" 2>/dev/null; then
        e2e_describe_process "$GAME_PID"
    fi
}

# Waits until the game has shown $1 more frames (with a mark $3: until it has shown $1 frames
# after a picture loaded since the mark, as a new scene's are), has ended, or shows a box that
# was not there at the last e2e_note_boxes (a box holds the frames until it is answered); $2
# says what for, in the message when none of that comes.
e2e_settle() {
    local deadline=$((SECONDS + E2E_WAIT_LIMIT)) mark=${3:-} target before=${E2E_BOXES_BEFORE:-} now
    if [ -n "$mark" ]; then target=$1; else target=$(($(e2e_frame_count) + $1)); fi
    while [ "$(e2e_frame_count "$mark")" -lt "$target" ]; do
        kill -0 "$GAME_PID" 2>/dev/null || return 0
        now=$(e2e_small_windows)
        if [ -n "$now" ] && grep -qvxF "${before:-none}" <<<"$now"; then return 0; fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "$E2E_NAME: waited $E2E_WAIT_LIMIT s for frames after $2; $(e2e_frame_count "$mark") of $target shown" >&2
            e2e_say_why_no_frames
            exit 1
        fi
        sleep 0.05
    done
}

# Waits until the game has shown $1 more frames ($2 says what for, in the message when it
# does not). A frame shown after an input event has read it; one shown after a scene's change
# shows the new scene.
e2e_wait_frames() {
    local target deadline=$((SECONDS + E2E_WAIT_LIMIT))
    target=$(($(e2e_frame_count) + $1))
    while [ "$(e2e_frame_count)" -lt "$target" ]; do
        if ! kill -0 "$GAME_PID" 2>/dev/null; then
            echo "$E2E_NAME: the game ended while waiting for $1 frames${2:+ ($2)}" >&2
            exit 1
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "$E2E_NAME: waited $E2E_WAIT_LIMIT s for $1 frames${2:+ ($2)}; $(e2e_frame_count) of $target shown" >&2
            e2e_say_why_no_frames
            exit 1
        fi
        sleep 0.02
    done
}

# Asks the game window to close, as the window manager's close button does.
e2e_close_game() {
    local id
    id=$(e2e_wait_game_window) && "$E2E_TOOLS/e2e_close_window" "$id"
}

# Moves the pointer and waits until the X server has it there ("mousemove --sync" alone waits
# in vain for a move when the pointer already is at the place).
e2e_move_pointer() {
    local x y
    read -r x y < <(xdotool getmouselocation | sed 's/^x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/')
    [ "$x,$y" = "$1,$2" ] || xdotool mousemove --sync "$1" "$2"
}

# A press held for a quarter of a second, as a child clicks; a game that acts on the release
# takes it as one click. (Taps quicker than a frame are tried in desktop.sh.)
e2e_press_at() {
    e2e_note_boxes
    e2e_move_pointer "$1" "$2"
    xdotool mousedown 1
    sleep 0.25
    e2e_settle 3 "the button held at $1,$2"
    xdotool mouseup 1
    e2e_settle 3 "the button released at $1,$2"
}

# A key held for a quarter of a second. (A quick key is tried in desktop.sh.)
e2e_hold_key() {
    e2e_note_boxes
    xdotool keydown "$1"
    sleep 0.25
    e2e_settle 3 "the key $1 held"
    xdotool keyup "$1"
    e2e_settle 3 "the key $1 released"
}

# Fails the test when the game has ended.
e2e_expect_running() {
    kill -0 "$GAME_PID" 2>/dev/null || { echo "the game ended: $1" >&2; exit 1; }
}

# The number of pixels that differ between a region (WxH+X+Y) of two screenshots.
e2e_region_difference() {
    local geometry=$1 a="$ARTIFACTS/$2-part.png" b="$ARTIFACTS/$3-part.png"
    convert "$ARTIFACTS/$2.png" -crop "$geometry" +repage "$a"
    convert "$ARTIFACTS/$3.png" -crop "$geometry" +repage "$b"
    local n
    n=$(compare -metric AE "$a" "$b" null: 2>&1 || true)
    echo "${n%% *}"
}

# Presses the menu's quit item and fails the test unless the game then ends with status 0
# within 10 seconds.
e2e_quit_from_menu() {
    e2e_press_at 590 450
    e2e_wait_exit 10
    case "$E2E_STATUS" in
    0) ;;
    124) echo "the game did not end after the quit item" >&2; exit 1 ;;
    *) echo "the game ended with status $E2E_STATUS" >&2; exit 1 ;;
    esac
}

# Fails the test naming the part ($PART) that failed, with the game's log.
e2e_fail_part() {
    echo "$E2E_NAME ($PART): $*" >&2
    [ -f "$ARTIFACTS/$E2E_NAME.log" ] && sed 's/^/  log: /' "$ARTIFACTS/$E2E_NAME.log" >&2
    exit 1
}

# Share in percent of a W x H screen that differs clearly between screenshots $1 and $2.
e2e_percent_different() {
    local n
    n=$(compare -fuzz 20% -metric AE "$ARTIFACTS/$1.png" "$ARTIFACTS/$2.png" null: 2>&1 || true)
    # Large counts come in exponent notation.
    awk -v n="${n%% *}" -v w="$3" -v h="$4" 'BEGIN { printf "%d\n", n * 100 / (w * h) }'
}

# What the driver page's download opens for a game whose executable lies in folder $1: the
# download page on the build's publisher site (E2E_PUBLISHER_SITE), or, with none, the help
# page on getting a driver beside the game.
e2e_download_address() {
    if [ -n "${E2E_PUBLISHER_SITE:-}" ]; then
        echo "${E2E_PUBLISHER_SITE}download.php?name=nodriver"
    else
        echo "$1/data/help/drivers.html"
    fi
}

# Saves the whole screen as $ARTIFACTS/$1.png.
e2e_screenshot() {
    import -window root "$ARTIFACTS/$1.png"
}

# Runs the game in the background (extra "NAME=value" arguments go to its environment, the
# others to its command line); its output goes to $ARTIFACTS/$E2E_NAME.log and its pid to
# GAME_PID.
export NO_AT_BRIDGE=1
# The scripts look for the English titles and messages whatever the machine speaks; a run in
# another language passes LANGUAGE and a locale to e2e_launch.
export LANGUAGE=en
# The unit tests' offscreen video driver must not reach the real program: it runs on Xvfb.
unset SDL_VIDEODRIVER
# Nor a Wayland desktop the tests run on: the start-up dialog would go there, and the one-copy
# lock would be that desktop's.
unset WAYLAND_DISPLAY
e2e_launch() {
    local settings=() arguments=() a
    for a in "$@"; do
        case "$a" in
        [A-Za-z_]*=*) settings+=("$a") ;;
        *) arguments+=("$a") ;;
        esac
    done
    # Each start logs its frames afresh (see e2e_wait_frames).
    E2E_LAUNCHES=$((${E2E_LAUNCHES:-0} + 1))
    # Without the frame log nothing could tell when the game has drawn what a script waits
    # for: the swap stamp is built with the tests, and an installed game's run names the
    # folder holding it in E2E_TOOLS.
    if [ ! -e "$E2E_TOOLS/libbench_swap_stamp.so" ]; then
        echo "$E2E_NAME: no $E2E_TOOLS/libbench_swap_stamp.so to count the game's frames:" \
            "build the bench_swap_stamp target, or name its folder in E2E_TOOLS" >&2
        exit 1
    fi
    E2E_FRAMES=$ARTIFACTS/$E2E_NAME-frames-$E2E_LAUNCHES.log
    rm -f "$E2E_FRAMES"
    # A sanitizer build would refuse a preload ahead of its own runtime.
    settings=("LD_PRELOAD=$E2E_TOOLS/libbench_swap_stamp.so" "BENCH_SWAP_LOG=$E2E_FRAMES"
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "${settings[@]}")
    env "${settings[@]}" "$GAME" "${arguments[@]}" >"$ARTIFACTS/$E2E_NAME.log" 2>&1 &
    GAME_PID=$!
    E2E_PIDS+=("$GAME_PID")
}

# A press held for a while (0.2 s unless $3 says otherwise) at a screen position.
e2e_click() {
    e2e_note_boxes
    e2e_move_pointer "$1" "$2"
    xdotool mousedown 1
    sleep "${3:-0.2}"
    e2e_settle 3 "the button held at $1,$2"
    xdotool mouseup 1
    e2e_settle 3 "the button released at $1,$2"
}

# The number of times the game's GTK windows (the start-up dialog, the boxes) have been
# painted: their lines in the frame log.
e2e_paint_count() {
    if [ -n "${E2E_FRAMES:-}" ] && [ -f "$E2E_FRAMES" ]; then
        awk '$3 == "gdk" { n++ } END { print n + 0 }' "$E2E_FRAMES"
    else
        echo 0
    fi
}

# Waits until the game has painted one of its GTK windows more than $1 times ($2 says what
# for, in the message when it does not).
e2e_wait_paint() {
    local deadline=$((SECONDS + E2E_WAIT_LIMIT))
    until [ "$(e2e_paint_count)" -gt "$1" ]; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "$E2E_NAME: waited $E2E_WAIT_LIMIT s for $2; $(e2e_paint_count) paints of the" \
                "game's GTK windows in all" >&2
            e2e_say_game_state || exit 1
        fi
        sleep 0.02
    done
}

# Gives the keyboard focus to window $1 and waits until the X server has it there ($2 names
# the window in the message when it never comes). Without a window manager no one else gives
# it; with one, the request is made again until it holds.
e2e_focus_window() {
    local want=$(($1)) focus deadline=$((SECONDS + E2E_WAIT_LIMIT))
    while :; do
        # With the focus on no window (PointerRoot) getwindowfocus fails.
        focus=$(xdotool getwindowfocus 2>/dev/null) || focus=
        [ "$focus" = "$want" ] && return 0
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "$E2E_NAME: waited $E2E_WAIT_LIMIT s for the keyboard focus on $2 ($1);" \
                "it is on ${focus:-no window}" >&2
            exit 1
        fi
        xdotool windowfocus "$1" 2>/dev/null || true
        sleep 0.02
    done
}

# Waits until window $1 has left the screen ($2 names it in the message when it stays).
e2e_wait_window_gone() {
    local deadline=$((SECONDS + E2E_WAIT_LIMIT))
    while windows_list | awk -v id="$1" '$1 == id { found = 1 } END { exit !found }'; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "$E2E_NAME: waited $E2E_WAIT_LIMIT s for $2 ($1) to leave the screen" >&2
            e2e_say_game_state || exit 1
        fi
        sleep 0.02
    done
}

# Waits until the start-up dialog is on the screen, painted and holding the keyboard focus,
# and sets E2E_DIALOG to its id. The dialog takes each key in the order the X server sends
# them, whatever it is doing, so keys typed from then on reach it as typed.
e2e_wait_dialog() {
    E2E_DIALOG=$(e2e_wait_window "Welcome to Pikabo") || exit 1
    e2e_wait_paint 0 "the start-up dialog painted"
    e2e_focus_window "$E2E_DIALOG" "the start-up dialog"
}

# Answers the start-up dialog: "ok", "nomusic" (tick "No Music", then Ok), "quit" or "help".
# Its tab stops: "No Music" (focused at the start), Ok, Quit, Help.
e2e_answer_dialog() {
    local keys
    case "$1" in
    ok) keys=(Return) ;;
    nomusic) keys=(space Return) ;;
    quit) keys=(Tab Tab Return) ;;
    help) keys=(Tab Tab Tab Return) ;;
    *) echo "$E2E_NAME: no answer '$1' to the start-up dialog" >&2; exit 1 ;;
    esac
    e2e_wait_dialog
    xdotool key "${keys[@]}"
}

# Xvfb's OpenGL is a software renderer, so the missing-driver page comes before the menu;
# a click away from both of its buttons (and from every menu item) continues.
e2e_pass_driver_page() {
    local mark
    e2e_wait_game_window >/dev/null
    e2e_note_boxes
    # The page is drawn twice after its picture is loaded, then waits without drawing.
    e2e_settle 2 "the driver page drawn" 0
    mark=$(e2e_frame_mark)
    e2e_click 100 100 0.3
    e2e_settle 3 "the menu's first frames" "$mark"
}

# The usual start: dialog answered with Ok (or $1), driver page passed, menu running.
e2e_start_game() {
    e2e_launch "$@"
    e2e_answer_dialog "${E2E_DIALOG_ANSWER:-ok}"
    e2e_pass_driver_page
}

# Waits up to $1 seconds for the game to end and sets E2E_STATUS to its exit status (124
# on time-out). Call it directly, not in $(...): only this shell can wait for the game.
e2e_wait_exit() {
    local i
    E2E_STATUS=124
    for i in $(seq $(( ${1:-10} * 20 ))); do
        if ! kill -0 "$GAME_PID" 2>/dev/null; then
            E2E_STATUS=0
            wait "$GAME_PID" || E2E_STATUS=$?
            return 0
        fi
        sleep 0.05
    done
}

# A key held for a quarter of a second in a scene that shows no new frame while it is down (F4
# in the block and music games sets the board up again on every frame and draws nothing), so
# only the frames after its release can be waited for. A press shorter than a frame still
# reaches the next one.
e2e_hold_key_undrawn() {
    e2e_note_boxes
    xdotool keydown "$1"
    sleep 0.25
    xdotool keyup "$1"
    e2e_settle 3 "the key $1 released"
}

# Says on standard error what process $1 and its children are doing, for one that did not end
# in time, before it is killed: each thread's state and the kernel call it sleeps in, and,
# with gdb on the machine, every thread's stack.
e2e_describe_process() {
    local pid task
    for pid in "$1" $(pgrep -P "$1" 2>/dev/null || true); do
        [ -d "/proc/$pid" ] || continue
        echo "  process $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
        for task in /proc/"$pid"/task/*; do
            echo "    thread ${task##*/} ($(cat "$task/comm" 2>/dev/null)):" \
                "state $(sed 's/.*) //' "$task/stat" 2>/dev/null | cut -d' ' -f1)," \
                "in $(cat "$task/wchan" 2>/dev/null || echo '?')"
        done
        if command -v gdb >/dev/null; then
            timeout 60 gdb -p "$pid" -batch -ex "thread apply all bt" 2>/dev/null |
                grep -E '^(Thread|#)' | sed 's/^/      /' || true
        fi
    done >&2
}

# Runs the command given until it succeeds, for up to E2E_WAIT_LIMIT seconds; status 1 when
# it never did (the caller says what it waited for).
e2e_wait_until() {
    local deadline=$((SECONDS + E2E_WAIT_LIMIT))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}
