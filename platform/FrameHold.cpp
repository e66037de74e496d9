// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/FrameHold.h"

#include "platform/Clock.h"

#include <algorithm>
#include <sys/prctl.h>

namespace {

// Spinning costs a core for as long as it lasts: never more than this much of a frame.
constexpr uint32_t kMaxSpin = 200;
// The kernel may end a sleep up to its timer slack late so as to batch wake-ups (50 us by
// default); the hold's thread asks for little.
constexpr unsigned long kTimerSlackNanoseconds = 1000;

// How late wake-ups usually come: the lateness that one wake-up in four stays within,
// followed by moving up 1 us after a later wake-up and down 3 us after an earlier one. A
// rare very late wake-up (the machine busy) moves it as little as any other, so the spin
// covers the overshoot that comes nearly always, and the frames whose wake-up comes later
// end a few microseconds late instead of every frame spinning long.
uint32_t g_spin = 0;

void MakeTimerSlackSmall() {
    static const bool done = [] {
        prctl(PR_SET_TIMERSLACK, kTimerSlackNanoseconds, 0, 0, 0);
        return true;
    }();
    (void)done;
}

void RecordWakeUp(uint32_t wakeAt, uint32_t woke) {
    const auto late = static_cast<int32_t>(woke - wakeAt);
    if (late > static_cast<int32_t>(g_spin)) {
        g_spin = std::min(g_spin + 1, kMaxSpin);
    } else {
        g_spin -= std::min(g_spin, 3u);
    }
}

bool Before(uint32_t now, uint32_t deadline) {
    return static_cast<int32_t>(deadline - now) > 0;
}

} // namespace

uint32_t HoldFrame(uint32_t lastEnd, uint32_t minimum) {
    MakeTimerSlackSmall();
    const uint32_t deadline = lastEnd + minimum;
    uint32_t now = GetPreciseMicroseconds();
    while (Before(now, deadline)) {
        const uint32_t wakeAt = deadline - GetFrameHoldSpin();
        if (Before(now, wakeAt)) {
            SleepUntilMicroseconds(wakeAt);
            now = GetPreciseMicroseconds();
            RecordWakeUp(wakeAt, now);
        } else {
            now = GetPreciseMicroseconds();
        }
    }
    return now;
}

uint32_t GetFrameHoldSpin() {
    return g_spin;
}

void ResetFrameHold() {
    g_spin = 0;
}
