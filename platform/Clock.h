// The two clocks of the system.
#pragma once

#include <cstdint>

// Milliseconds since the system started; wraps after about 49.7 days.
uint32_t GetTicks();
// Milliseconds from the high-resolution counter (a 1 MHz counter, low 32 bits), used only to
// pace frames; differences are taken unsigned.
uint32_t GetPreciseTime();

// Test seams: replace a clock by a function of the test's own (null restores the real one).
using KClockSource = uint32_t (*)();
void SetTickSource(KClockSource source);
void SetPreciseTimeSource(KClockSource source);
