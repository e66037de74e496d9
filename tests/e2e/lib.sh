# Shared by the whole-program tests: a private Xvfb at the game's own mode, the game started
# on it, and helpers to drive and look at it. Source it, then call e2e_start_display.
set -euo pipefail

GAME=${1:?usage: script.sh path/to/pikabo}
ARTIFACTS=${E2E_ARTIFACTS:-/tmp/pikabo-e2e}
mkdir -p "$ARTIFACTS"
E2E_PIDS=()

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap e2e_cleanup EXIT

# Starts Xvfb on a free display number at 640x480x16 and exports DISPLAY.
e2e_start_display() {
    local n
    for n in $(seq 50 250); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 "${E2E_SCREEN:-640x480x16}" -nolisten tcp >/dev/null 2>&1 &
        local server=$!
        E2E_PIDS+=("$server")
        export DISPLAY=":$n"
        local i
        for i in $(seq 100); do
            # Two runs started together may pick the same number: only the one whose server
            # holds the display's lock may use it, the other one tries the next number.
            kill -0 "$server" 2>/dev/null || break
            if xdpyinfo >/dev/null 2>&1; then
                [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$server" ] && return 0
                break
            fi
            sleep 0.05
        done
        kill "$server" 2>/dev/null || true
    done
    echo "no Xvfb display could be started" >&2
    return 1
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

# Saves the whole screen as $ARTIFACTS/$1.png.
e2e_screenshot() {
    import -window root "$ARTIFACTS/$1.png"
}
