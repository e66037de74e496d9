#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The whole test suite: a formatting check, the normal build (its tests one per process, then
# each GoogleTest program whole in shuffled order, tools/run-shuffled.sh), then the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, then the thread-sanitized sound tests
# (the stream start/stop stress among them), then a bounded run of every libFuzzer target.
# PIKABO_FUZZ_SECONDS sets the time of each fuzzer (60 by default; 0 skips the stage).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

run_suite() { # build-folder ctest-args... -- cmake-args...
    local dir=$1
    shift
    local ctest_args=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        ctest_args+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
    (cd "$dir" && ctest --output-on-failure -j"$jobs" "${ctest_args[@]}")
}

echo "== formatting (the project's .clang-format)"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "== normal build"
run_suite build
echo "== normal build: every GoogleTest program whole, shuffled and repeated"
tools/run-shuffled.sh build
echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
# The leak checker's own reading of threads' dynamic TLS guesses at glibc's block layout and,
# when a block happens to sit 16 bytes past a page boundary, reads a size from memory that is
# not one and crashes. The blocks are ordinary heap allocations reachable from each thread's
# TLS table, so they are still scanned with the guess turned off.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0 \
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite build-asan -LE 'no-asan' -- -DPIKABO_SANITIZE=ON
echo "== ThreadSanitizer build (sound)"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    run_suite build-tsan -L tsan -- -DPIKABO_TSAN=ON
echo "== libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer)"
fuzz_seconds=${PIKABO_FUZZ_SECONDS:-60}
run_fuzzer() { # target: seeded from the corpus in the tree, new inputs kept in build-fuzz
    local target=$1 work=build-fuzz/corpus/$1 found=build-fuzz/artifacts/$1
    local log=build-fuzz/fuzz_$1.log
    mkdir -p "$work" "$found"
    if LSAN_OPTIONS=suppressions=$PWD/tests/fuzz/lsan.supp \
        "build-fuzz/fuzz_$target" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 \
        -timeout=25 -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$found/" \
        "$work" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
        grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | sed "s/^/fuzz_$target: /"
    else
        echo "fuzz_$target found a fault (the input is in $found):"
        tail -n 60 "$log"
        touch build-fuzz/fuzz-failed
    fi
}
if [ "$fuzz_seconds" -gt 0 ]; then
    cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++ -DPIKABO_FUZZ=ON >/dev/null
    cmake --build build-fuzz -j"$jobs" --target pikabo_fuzzers
    rm -f build-fuzz/fuzz-failed
    # As many fuzzers at once as there are cores, each a single process.
    for target in tga jpeg wav ogg_sample stream; do
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
            wait -n || true
        done
        run_fuzzer "$target" &
    done
    wait
    [ ! -e build-fuzz/fuzz-failed ]
fi
