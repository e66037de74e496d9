# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the whole-program tests: a private Xvfb at the game's own mode, the game started
# on it, and helpers to drive and look at it. Source it, call e2e_start_display, then
# e2e_start_game: it answers the start-up dialog and passes the missing-driver page that
# Xvfb's software OpenGL brings up, so the menu is running when it returns.
set -euo pipefail

GAME=${1:?usage: script.sh path/to/pikabo}
E2E_TOOLS=$(cd "$(dirname "$GAME")" && pwd)
ARTIFACTS=${E2E_ARTIFACTS:-/tmp/pikabo-e2e}
mkdir -p "$ARTIFACTS"
E2E_PIDS=()
# Each run is a session of its own: runs side by side, and a game played on the desktop
# meanwhile, never meet in the lock that allows one copy of the game per session.
E2E_RUNTIME=$(mktemp -d)
export XDG_RUNTIME_DIR=$E2E_RUNTIME

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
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
    read -r -t 20 n <"$fifo" || true
    rm -f "$fifo"
    [ -n "$n" ] || { echo "no Xvfb display could be started" >&2; return 1; }
    export DISPLAY=":$n"
}

# Waits until a window whose name matches $1 is mapped; prints its id.
e2e_wait_window() {
    local i id
    for i in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    echo "window '$1' did not appear" >&2
    return 1
}

# Waits until the game's own window (640 x 480 or larger, its class the program's id) is
# mapped; prints its id. SDL names it in UTF-8 only, which xdotool's name search does not
# read.
e2e_wait_game_window() {
    local i id size
    for i in $(seq 200); do
        for id in $(xdotool search --onlyvisible --class pikabo 2>/dev/null); do
            size=$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: //p')
            case "$size" in
            640x480 | [0-9][0-9][0-9][0-9]x*) echo "$id"; return 0 ;;
            esac
        done
        sleep 0.05
    done
    echo "the game window did not appear" >&2
    return 1
}

# Asks the game window to close, as the window manager's close button does.
e2e_close_game() {
    local id
    id=$(e2e_wait_game_window) && "$E2E_TOOLS/e2e_close_window" "$id"
}

# A press held for a quarter of a second, as a child clicks; a game that acts on the release
# takes it as one click. (Taps quicker than a frame are tried in desktop.sh.)
e2e_press_at() {
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.25
    xdotool mouseup 1
    sleep 0.3
}

# A key held for a quarter of a second. (A quick key is tried in desktop.sh.)
e2e_hold_key() {
    xdotool keydown "$1"
    sleep 0.25
    xdotool keyup "$1"
    sleep 0.3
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
E2E_NAME=$(basename "$0" .sh)
export NO_AT_BRIDGE=1
# The scripts look for the English titles and messages whatever the machine speaks; a run in
# another language passes LANGUAGE and a locale to e2e_launch.
export LANGUAGE=en
# The unit tests' offscreen video driver must not reach the real program: it runs on Xvfb.
unset SDL_VIDEODRIVER
e2e_launch() {
    local settings=() arguments=() a
    for a in "$@"; do
        case "$a" in
        [A-Za-z_]*=*) settings+=("$a") ;;
        *) arguments+=("$a") ;;
        esac
    done
    env "${settings[@]}" "$GAME" "${arguments[@]}" >"$ARTIFACTS/$E2E_NAME.log" 2>&1 &
    GAME_PID=$!
    E2E_PIDS+=("$GAME_PID")
}

# A press held for a while (0.2 s unless $3 says otherwise) at a screen position.
e2e_click() {
    xdotool mousemove --sync "$1" "$2"
    xdotool mousedown 1
    sleep "${3:-0.2}"
    xdotool mouseup 1
}

# Answers the start-up dialog: "ok", "nomusic" (tick "No Music", then Ok), "quit" or "help".
e2e_answer_dialog() {
    local id
    id=$(e2e_wait_window "Welcome to Pikabo")
    xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
    sleep 0.3
    case "$1" in
    ok) xdotool key Return ;;
    nomusic) xdotool key space && sleep 0.2 && xdotool key Return ;;
    quit) xdotool key Tab Tab && sleep 0.2 && xdotool key Return ;;
    help) xdotool key Tab Tab Tab && sleep 0.2 && xdotool key Return ;;
    esac
}

# Xvfb's OpenGL is a software renderer, so the missing-driver page comes before the menu;
# a click away from both of its buttons (and from every menu item) continues.
e2e_pass_driver_page() {
    e2e_wait_game_window >/dev/null
    sleep 1
    e2e_click 100 100 0.3
    sleep 0.5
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
