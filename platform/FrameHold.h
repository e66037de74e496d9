// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The minimum frame time: a frame that took less is held until its time is up, asleep for
// all but the last moment.
#pragma once

#include <cstdint>

// Returns once at least `minimum` microseconds have passed since `lastEnd` on the 1 MHz
// counter (GetPreciseMicroseconds), with the counter's reading at that moment. The hold
// sleeps to an absolute deadline and spins only through the last stretch that waking up
// is known to overshoot, at most 0.2 ms.
uint32_t HoldFrame(uint32_t lastEnd, uint32_t minimum);

// How early the hold now wakes before its deadline to spin the rest, in microseconds: how
// late nearly every wake-up comes (the lower quartile lately), at most 200. For tests and
// benchmarks.
uint32_t GetFrameHoldSpin();
// Forgets the wake-up lateness measured so far (tests).
void ResetFrameHold();
