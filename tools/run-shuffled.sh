#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Every GoogleTest program of a build run whole, in one process, in shuffled order and twice
# over, the programs side by side. CTest runs one test per process, which hides a fixture that
# leaves a global changed; here the next test in the same process meets it.
#
#   tools/run-shuffled.sh [BUILD-FOLDER] [SEED]
#
# The seed (a random one unless given) is printed first: the same seed repeats the same
# orders. A program of more than 100 tests (the bad-data one) runs as several processes,
# GoogleTest shards of about 30 tests each, every shard shuffled and repeated, so that it does
# not hold up the rest. The soak program's frame and round counts are kept small: order
# matters here, not length.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
seed=${2:-$((RANDOM % 99999 + 1))}
jobs=${PIKABO_SHUFFLED_JOBS:-$(nproc)}
logs=$build/shuffled-logs
rm -rf "$logs"
mkdir -p "$logs"
echo "shuffled whole-program run, seed $seed (tools/run-shuffled.sh $build $seed repeats it)"

# One line per process to run: program, shard index, shard count, and 1 for a scene program's
# run in calm mode (its tests carry PIKABO_TEST_CALM=1). The programs are those CTest runs
# through GoogleTest's filter; their test counts decide the shards.
(cd "$build" && ctest --show-only=json-v1) | python3 -c '
import json, sys
counts = {}
for test in json.load(sys.stdin)["tests"]:
    command = test.get("command") or []
    if any(a.startswith("--gtest_filter=") for a in command):
        calm = any(p.get("name") == "ENVIRONMENT" and "PIKABO_TEST_CALM=1" in p.get("value", [])
                   for p in test.get("properties", []))
        key = (command[0], 1 if calm else 0)
        counts[key] = counts.get(key, 0) + 1
for (program, calm), tests in sorted(counts.items()):
    shards = (tests + 29) // 30 if tests > 100 else 1
    for index in range(shards):
        print(program, index, shards, calm)
' >"$logs/processes.txt"

run_one() { # program shard-index shard-count calm seed log-folder
    local program=$1 index=$2 shards=$3 calm=$4 name
    shift 4
    name=$(basename "$program")
    [ "$calm" = 1 ] && name="$name.calm"
    [ "$shards" -gt 1 ] && name="$name.shard$index"
    local start=$SECONDS
    local calmRun=()
    [ "$calm" = 1 ] && calmRun=(PIKABO_TEST_CALM=1)
    if env "${calmRun[@]}" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy PIKABO_SOAK_FRAMES=5000 \
        PIKABO_SOAK_SWITCHES=1 GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$index \
        "$program" --gtest_shuffle --gtest_repeat=2 --gtest_random_seed="$1" \
        >"$2/$name.log" 2>&1; then
        echo "ok     $name ($((SECONDS - start)) s)"
    else
        echo "FAILED $name ($((SECONDS - start)) s), log $5/$name.log:"
        grep -E '^\[  FAILED  \] [^ ]+\.[^ ]+' "$2/$name.log" | sort -u | head -n 40 || true
        tail -n 5 "$2/$name.log"
        touch "$2/failed"
    fi
}
export -f run_one
xargs -P "$jobs" -L 1 bash -c 'run_one "$0" "$1" "$2" "$3" '"$seed $logs" <"$logs/processes.txt"
if [ -e "$logs/failed" ]; then
    echo "shuffled whole-program run failed (seed $seed)"
    exit 1
fi
echo "shuffled whole-program run passed (seed $seed)"
