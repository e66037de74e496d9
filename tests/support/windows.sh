# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the whole-program tests (tests/e2e/lib.sh) and the bench scripts (sourced):
# waiting for a window on the X display. WINDOW_TOOLS names the build folder holding
# e2e_list_windows, which lists the windows on the screen in one pass, so a window that goes
# between a search and a read is simply not listed, and a toolkit's hidden leader window
# (never mapped, with the program's class) never is.

# The client windows on the screen, top of the stack first: ID PID WxH+X+Y INSTANCE CLASS NAME.
windows_list() {
    "$WINDOW_TOOLS/e2e_list_windows" 2>/dev/null || true
}

# windows_find name REGEX | class REGEX [MIN_W MIN_H]: the id of the top-most window whose
# title or instance (name), or class or instance (class), matches the extended regular
# expression, case aside, and that is at least MIN_W x MIN_H; nothing when there is none.
windows_find() {
    windows_list | awk -v kind="$1" -v pattern="$2" -v minw="${3:-0}" -v minh="${4:-0}" '
        BEGIN { pattern = tolower(pattern) }
        {
            name = ""
            if (NF > 5) { name = $0; for (i = 1; i <= 5; i++) sub(/^[^ ]* /, "", name) }
            split($3, size, /[x+]/)
            if (kind == "name") hit = tolower(name) ~ pattern || tolower($4) ~ pattern
            else hit = tolower($5) ~ pattern || tolower($4) ~ pattern
            if (hit && size[1] + 0 >= minw && size[2] + 0 >= minh) { print $1; exit }
        }' || true
}

# windows_wait WHAT SECONDS name|class REGEX [MIN_W MIN_H]: waits up to SECONDS for such a
# window and prints its id; when none comes, says on standard error what it waited for and
# which windows there were, and returns 1.
windows_wait() {
    local what=$1 limit=$2 id deadline
    shift 2
    deadline=$((SECONDS + limit))
    while :; do
        id=$(windows_find "$@")
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        [ "$SECONDS" -lt "$deadline" ] || break
        sleep 0.05
    done
    {
        echo "waited $limit s for $what; the windows on the screen:"
        windows_list | sed 's/^/    /'
    } >&2
    return 1
}

# windows_geometry ID: prints WxH+X+Y of the window, or says that it is not on the screen
# and returns 1.
windows_geometry() {
    local line geometry
    line=$("$WINDOW_TOOLS/e2e_list_windows" "$1" 2>/dev/null) || {
        echo "window $1 is not on the screen" >&2
        return 1
    }
    read -r _ _ geometry _ <<<"$line"
    echo "$geometry"
}
