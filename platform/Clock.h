// The two clocks of the system.
#pragma once

#include <cstdint>

// Milliseconds since the system started; wraps after about 49.7 days.
uint32_t GetTicks();

// Test seams: replace a clock by a function of the test's own (null restores the real one).
using KClockSource = uint32_t (*)();
void SetTickSource(KClockSource source);
void SetPreciseTimeSource(KClockSource source);

// The frame hold's own clock: microseconds from the high-resolution counter, so a frame is
// held its full minimum time and not up to a millisecond less. With a precise-time source
// installed it follows that source (its milliseconds times 1000).
uint64_t GetPreciseMicroseconds();

// Reads the high-resolution counter's frequency (the window and the data folder set-up do it).
void ReadCounterFrequency();
// Sleeps for about the given time; the frame hold sleeps through it before its final spin.
void SleepMilliseconds(uint32_t milliseconds);
// Test seam: replaces the sleep (null restores the real one).
using KSleeper = void (*)(uint32_t milliseconds);
void SetSleeper(KSleeper sleeper);
