#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The mix bench (bench_scene_mix) against a real PulseAudio server that this script starts for
# itself: a null sink, which plays at a sound card's pace, whose monitor the bench records,
# reached through a socket in a private folder, with a scratch HOME and XDG_RUNTIME_DIR so that
# no server of the user's is touched or started. The pictures are drawn offscreen.
#
# Usage: tests/bench/scenes/scene_mix_pulseaudio.sh BUILD/bench_scene_mix [MUSIC_SECONDS]
# Environment: BENCH_ARTIFACTS (a fresh folder under /tmp; keeps the server's log).
set -euo pipefail

BENCH=$(realpath "${1:?usage: scene_mix_pulseaudio.sh path/to/bench_scene_mix [MUSIC_SECONDS]}")
SECONDS_OF_MUSIC=${2:-20}
WORK=${BENCH_ARTIFACTS:-$(mktemp -d /tmp/pikabo-pulse.XXXXXX)}
command -v pulseaudio >/dev/null ||
    { echo "no pulseaudio: bash tools/install-deps.sh test" >&2; exit 1; }

# shellcheck source=../bench_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../bench_lib.sh"

export HOME=$WORK/home XDG_RUNTIME_DIR=$WORK/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER DBUS_SESSION_BUS_ADDRESS
mkdir -p "$HOME/.config/pulse"
echo "autospawn = no" >"$HOME/.config/pulse/client.conf"
export PULSE_CLIENTCONFIG=$HOME/.config/pulse/client.conf

pulseaudio -n --daemonize=no --exit-idle-time=-1 -L module-null-sink \
    -L "module-native-protocol-unix socket=$XDG_RUNTIME_DIR/native" >"$WORK/pulseaudio.log" 2>&1 &
BENCH_PIDS+=($!)
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/native
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    kill -0 "${BENCH_PIDS[-1]}" 2>/dev/null || { cat "$WORK/pulseaudio.log" >&2; exit 1; }
    sleep 0.1
done
pactl info | grep -E '^(Server Version|Default Sink)'

SDL_AUDIODRIVER=pulseaudio SDL_VIDEODRIVER=offscreen "$BENCH" "$SECONDS_OF_MUSIC"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
