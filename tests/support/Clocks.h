// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Clock readings for the benches, which time with more than one clock at once.
#pragma once

#include <ctime>

// The clock's reading in seconds: CLOCK_MONOTONIC for wall time, CLOCK_PROCESS_CPUTIME_ID or
// CLOCK_THREAD_CPUTIME_ID for processor time.
inline double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
