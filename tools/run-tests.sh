#!/usr/bin/env bash
# The whole test suite: the normal build, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the thread-sanitized sound tests.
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

echo "== normal build"
run_suite build
echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite build-asan -LE 'no-asan' -- -DPIKABO_SANITIZE=ON
echo "== ThreadSanitizer build (sound)"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    run_suite build-tsan -L tsan -- -DPIKABO_TSAN=ON
