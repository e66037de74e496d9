#include "platform/Clock.h"

#include <SDL.h>

#include <cerrno>
#include <ctime>

namespace {

KClockSource g_tickSource = nullptr;
KClockSource g_preciseTimeSource = nullptr;
KSleeper g_sleeper = nullptr;
uint64_t g_counterFrequency = 0;

uint32_t ReadMonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

uint64_t ReadCounterMicroseconds() {
    if (g_counterFrequency == 0) {
        ReadCounterFrequency();
    }
    const uint64_t frequency = g_counterFrequency;
    if (frequency == 0) {
        return uint64_t(GetTicks()) * 1000u;
    }
    const uint64_t counter = SDL_GetPerformanceCounter();
    return counter / frequency * 1000000u + counter % frequency * 1000000u / frequency;
}

} // namespace

void ReadCounterFrequency() {
    g_counterFrequency = SDL_GetPerformanceFrequency();
}

uint32_t GetTicks() {
    return g_tickSource ? g_tickSource() : ReadMonotonicMilliseconds();
}

uint64_t GetPreciseMicroseconds() {
    return g_preciseTimeSource ? uint64_t(g_preciseTimeSource()) * 1000u
                               : ReadCounterMicroseconds();
}

void SleepMilliseconds(uint32_t milliseconds) {
    if (g_sleeper) {
        g_sleeper(milliseconds);
        return;
    }
    timespec pause{static_cast<time_t>(milliseconds / 1000),
                   static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

void SetTickSource(KClockSource source) {
    g_tickSource = source;
}
void SetPreciseTimeSource(KClockSource source) {
    g_preciseTimeSource = source;
}
void SetSleeper(KSleeper sleeper) {
    g_sleeper = sleeper;
}
