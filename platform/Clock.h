// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The two clocks of the system.
#pragma once

#include <cstdint>

// Milliseconds since the system started; wraps after about 49.7 days.
uint32_t GetTicks();
// The frame hold's clock: the low 32 bits of a 1 MHz counter, so a frame is held its full
// minimum time and not up to a millisecond less. It wraps every 71 minutes; every difference
// of it is taken in unsigned 32-bit arithmetic, which the wrap does not disturb.
uint32_t GetPreciseMicroseconds();
// Sleeps until the 1 MHz counter has reached the deadline; returns at once when it has (a
// deadline up to 35 minutes behind the counter counts as reached).
void SleepUntilMicroseconds(uint32_t deadline);

// Test seams: replace a clock by a function of the test's own (null restores the real one).
using KClockSource = uint32_t (*)();
void SetTickSource(KClockSource source);
void SetMicrosecondSource(KClockSource source);
// Replaces the sleep to a deadline (null restores the real one).
using KDeadlineSleeper = void (*)(uint32_t deadline);
void SetDeadlineSleeper(KDeadlineSleeper sleeper);
