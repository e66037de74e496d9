// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Frame pacing of the real main menu in the real game window: the menu started on the real
// data, the pointer drawn, each frame run by the main loop's own pass. Reported: the interval
// between swaps, taken at the call of SDL_GL_SwapWindow and at its return (a software renderer
// draws inside the swap, so the frame reaches the window system near the return), as median,
// 99th percentile and worst; the CPU time per frame; the process's share of one core (the
// software renderer's threads included) and the main thread's. Once with the frame hold as it
// is, once with its sleep replaced by a spin, and once drawn with the plain OpenGL state instead
// of the state that gives the same pixels for less work (graphics/DrawShortcuts.h).
//
// The swap is timed through the linker's --wrap of SDL_GL_SwapWindow (tests/bench/support): the
// game's code is unchanged.
#include "graphics/KGraphic.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/KGameWindow.h"
#include "shell/Application.h"
#include "tests/bench/support/BenchGame.h"
#include "tests/support/Clocks.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kFrames = 600;

void NoSleep(uint32_t) {}

struct KIntervals {
    double median;
    double p99;
    double max;
};

KIntervals Intervals(const std::vector<double>& stamps) {
    std::vector<double> v;
    for (size_t i = 1; i < stamps.size(); ++i) {
        v.push_back((stamps[i] - stamps[i - 1]) / 1000);
    }
    std::sort(v.begin(), v.end());
    if (v.empty()) {
        return {0, 0, 0};
    }
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)], v.back()};
}

void Run(const char* name) {
    ClearBenchSwaps();
    const double cpuStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double threadStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
    const double wallStart = Seconds(CLOCK_MONOTONIC);
    for (int frame = 0; frame < kFrames; ++frame) {
        RunFramePass();
    }
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    const double thread = Seconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;
    const double wall = Seconds(CLOCK_MONOTONIC) - wallStart;
    const KIntervals atCall = Intervals(GetBenchSwapCalls());
    const KIntervals atReturn = Intervals(GetBenchSwapReturns());
    std::printf("%-22s at the swap's call: median %6.3f p99 %6.3f max %6.3f ms; at its return: "
                "median %6.3f p99 %6.3f max %6.3f ms; CPU %6.3f ms/frame, %5.1f %% of one core "
                "(main thread %5.1f %%)\n",
                name, atCall.median, atCall.p99, atCall.max, atReturn.median, atReturn.p99,
                atReturn.max, cpu * 1000 / kFrames, cpu / wall * 100, thread / wall * 100);
}

} // namespace

int main() {
    KGameWindow window;
    if (!StartBenchGame(window)) {
        return 1;
    }
    // The pointer rests away from every item, as a child's hand off the mouse; the menu's stars
    // still turn and its items still settle.
    KInputSnapshot input;
    input.mouseX = 100;
    input.mouseY = 300;
    SetScriptedInput(&input);
    for (int frame = 0; frame < 60; ++frame) { // the menu's first second, not measured
        RunFramePass();
    }
    std::printf("the main menu, %d frames, minimum frame time %u ms, %s\n", kFrames, g_minFrameTime,
                KGameWindow::IsHardwareAccelerated() ? "hardware OpenGL" : "software OpenGL");
    Run("the frame hold");
    SetDeadlineSleeper(NoSleep);
    Run("the hold, spin only");
    SetDeadlineSleeper(nullptr);
    KGraphic::g_drawShortcuts = false;
    Run("plain drawing state");
    KGraphic::g_drawShortcuts = true;
    SetScriptedInput(nullptr);
    return 0;
}
