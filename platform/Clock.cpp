// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Clock.h"

#include <cerrno>
#include <ctime>

namespace {

KClockSource g_tickSource = nullptr;
KClockSource g_microsecondSource = nullptr;
KDeadlineSleeper g_sleeper = nullptr;

// One clock serves both the measuring and the sleeping, so a sleep to a deadline ends on
// that deadline of the very counter the hold reads, not of a clock that drifts beside it.
uint64_t ReadMonotonicMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u +
           static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

} // namespace

uint32_t GetTicks() {
    return g_tickSource ? g_tickSource()
                        : static_cast<uint32_t>(ReadMonotonicMicroseconds() / 1000u);
}

uint32_t GetPreciseMicroseconds() {
    return g_microsecondSource ? g_microsecondSource()
                               : static_cast<uint32_t>(ReadMonotonicMicroseconds());
}

void SleepUntilMicroseconds(uint32_t deadline) {
    if (g_sleeper) {
        g_sleeper(deadline);
        return;
    }
    const uint64_t now = ReadMonotonicMicroseconds();
    const auto left = static_cast<int32_t>(deadline - static_cast<uint32_t>(now));
    if (left <= 0) {
        return;
    }
    // An absolute deadline: a sleep cut short by a signal resumes towards the same moment.
    const uint64_t wake = now + static_cast<uint64_t>(left);
    const timespec until{static_cast<time_t>(wake / 1000000u),
                         static_cast<long>(wake % 1000000u) * 1000L};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

void SetTickSource(KClockSource source) {
    g_tickSource = source;
}
void SetMicrosecondSource(KClockSource source) {
    g_microsecondSource = source;
}
void SetDeadlineSleeper(KDeadlineSleeper sleeper) {
    g_sleeper = sleeper;
}
