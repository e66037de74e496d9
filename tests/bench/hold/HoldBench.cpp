// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The frame hold on its own: frames that draw nothing, so all the time a frame takes is the
// hold's. Prints the interval between the ends of two frames on the hold's own counter and
// between two returns of the flip (minimum, median, 99th percentile, maximum), the share of
// one core the hold costs and how long it spun.

#include "platform/FrameHold.h"
#include "platform/KGameWindow.h"
#include "platform/WindowState.h"
#include "tests/support/Clocks.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kFrames = 1000;

struct KSpread {
    double min, median, p99, max;
};

KSpread Spread(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values[values.size() * 99 / 100],
            values.back()};
}

void Print(const char* what, const KSpread& s) {
    std::printf("%-32s min %7.3f  median %7.3f  p99 %7.3f  max %7.3f ms\n", what, s.min, s.median,
                s.p99, s.max);
}

void Run() {
    std::vector<double> intervals;
    std::vector<double> holdEnds;
    intervals.reserve(kFrames);
    holdEnds.reserve(kFrames);
    double spin = 0;
    KGameWindow::FlipFrame(false);
    const double cpuStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
    const double wallStart = Seconds(CLOCK_MONOTONIC);
    double last = wallStart;
    for (int frame = 0; frame < kFrames; ++frame) {
        const uint32_t lastEnd = g_windowState.lastFlipMicroseconds;
        KGameWindow::FlipFrame(false);
        holdEnds.push_back((g_windowState.lastFlipMicroseconds - lastEnd) / 1000.0);
        spin += GetFrameHoldSpin();
        const double now = Seconds(CLOCK_MONOTONIC);
        intervals.push_back((now - last) * 1000);
        last = now;
    }
    const double cpu = Seconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
    const double wall = Seconds(CLOCK_MONOTONIC) - wallStart;
    Print("frame end to end, on the counter", Spread(holdEnds));
    Print("FlipFrame return to return", Spread(intervals));
    std::printf("hold %.2f %% of one core, spin %.0f us on average\n", cpu / wall * 100,
                spin / kFrames);
}

} // namespace

int main() {
    std::printf("%d empty frames, minimum frame time %u ms\n", kFrames, g_minFrameTime);
    Run();
    return 0;
}
