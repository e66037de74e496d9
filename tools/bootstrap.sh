#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# One command for a fresh machine: "play" installs what is missing, builds and starts the
# game; "test" does the same set-up and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-play}
case "$mode" in
play)
    tools/install-deps.sh build
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPIKABO_TESTS=OFF
    cmake --build build -j"$(nproc)"
    exec build/pikabo
    ;;
test)
    tools/install-deps.sh test
    exec tools/run-tests.sh
    ;;
*)
    echo "usage: $0 play|test" >&2
    exit 2
    ;;
esac
