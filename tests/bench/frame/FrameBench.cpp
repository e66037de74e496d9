// Frame pacing of the real game window with a light scene (the turning star background and
// the pointer): interval between flips (median, 99th percentile), CPU time per frame and the
// process's share of one core (the software renderer's threads included; the main thread,
// which holds the frame, apart), once with the sleeping hold and once with a pure spin.

#include "graphics/KGraphic.h"
#include "platform/Clock.h"
#include "platform/ErrorBox.h"
#include "platform/KGameWindow.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kFrames = 600;

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

void NoSleep(uint32_t) {}

void Recorder(const char*, const char*) {}

struct KFigures {
    double minMs;
    double medianMs;
    double p99Ms;
    double maxMs;
    double cpuMsPerFrame;
    double coreShare;
    double mainThreadShare;
};

KFigures Run(KGraphic& stars, KGraphic& arrow) {
    std::vector<double> intervals;
    intervals.reserve(kFrames);
    float angle = 0;
    KGameWindow::FlipFrame(true);
    const double cpuStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double threadStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
    const double wallStart = Seconds(CLOCK_MONOTONIC);
    double last = wallStart;
    for (int frame = 0; frame < kFrames; ++frame) {
        KGraphic::ResetView();
        stars.BlitTiled(-256, -256, 1024, 1024, 2.0f, angle);
        angle += 0.05f;
        arrow.BlitAlphaRectFx(0, 0, arrow.GetWidth(), arrow.GetHeight(), 305, 225, 0, 1.0f, 1.0f,
                              false, false);
        KGameWindow::FlipFrame(true);
        const double now = Seconds(CLOCK_MONOTONIC);
        intervals.push_back((now - last) * 1000);
        last = now;
    }
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    const double thread = Seconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;
    const double wall = Seconds(CLOCK_MONOTONIC) - wallStart;
    std::sort(intervals.begin(), intervals.end());
    return {intervals.front(),
            intervals[intervals.size() / 2],
            intervals[intervals.size() * 99 / 100],
            intervals.back(),
            cpu * 1000 / kFrames,
            cpu / wall,
            thread / wall};
}

void Print(const char* name, const KFigures& f) {
    std::printf("%-22s interval min %6.3f ms  median %6.3f ms  p99 %6.3f ms  max %6.3f ms  CPU "
                "%6.3f ms/frame"
                "  %5.1f %% of one core (main thread %5.1f %%)\n",
                name, f.minMs, f.medianMs, f.p99Ms, f.maxMs, f.cpuMsPerFrame, f.coreShare * 100,
                f.mainThreadShare * 100);
}

} // namespace

int main() {
    SetMessageRecorder(Recorder);
    KGameWindow window;
    if (!window.CreateGameWindow(640, 480, 16, false, "Pikabo")) {
        std::fprintf(stderr, "no game window\n");
        return 1;
    }
    KGraphic::SetTextureFiltering(true);
    KGraphic stars;
    KGraphic arrow;
    stars.LoadPicture(MakeDataPath("data\\gfx\\backstars.tga"), true, false, true);
    arrow.LoadPicture(MakeDataPath("data\\gfx\\arrow.tga"), true, false, true);
    std::printf("%d frames, minimum frame time %u ms, %s\n", kFrames, g_minFrameTime,
                KGameWindow::IsHardwareAccelerated() ? "hardware OpenGL" : "software OpenGL");
    Print("deadline sleep", Run(stars, arrow));
    SetDeadlineSleeper(NoSleep);
    Print("spin only", Run(stars, arrow));
    SetDeadlineSleeper(nullptr);
    return 0;
}
