// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Picture loading and frame drawing costs on the offscreen context: how long the 640 x 480
// pictures take to load (TGA and JPEG), and how long a typical scene frame takes to draw
// (the turning tiled background, thirty blended sprites, a highlight rectangle).
// Run by hand: SDL_VIDEODRIVER=offscreen ./bench_graphics
#include "tests/graphics/TestPictures.h"

#include <GL/gl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// Both figures are in milliseconds and come from one sorted set of run times, so p99 is never
// below median.
struct KFigures {
    double median, p99;
};

// Times each call of work on its own and sorts the results. runs must be at least 1, because both
// figures are read from the list with no check for an empty one.
KFigures Measure(int runs, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        // OpenGL may queue commands and return at once. Waiting here makes the time cover the
        // drawing or upload itself, and keeps one run's leftover work out of the next run's time.
        glFinish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    // With 50 runs these are entries 25 and 49 of the sorted times, so p99 is the slowest run;
    // with 500 runs they are entries 250 and 495.
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)]};
}

void Report(const char* what, int runs, KFigures f) {
    printf("%-34s %5d runs  median %8.3f ms  p99 %8.3f ms\n", what, runs, f.median, f.p99);
}

// The casts keep the low eight bits, so the values wrap: at x 40, y 0 red is 280 - 256 = 24.
KRgba Noise(int x, int y) {
    return {uint8_t(x * 7 + y * 3), uint8_t(x ^ y), uint8_t(y * 5), uint8_t(x + y)};
}

} // namespace

int main() {
    KOffscreenGl gl;
    if (!gl.IsReady()) {
        fprintf(stderr, "no offscreen OpenGL context (set SDL_VIDEODRIVER=offscreen)\n");
        return 1;
    }
    InstallRecorders();
    KGraphic::SetTextureFiltering(true);
    KScratchFolder scratch;
    const std::string tga = scratch.Write("page.tga", MakeTga(640, 480, 32, Noise, true));
    const std::string jpeg = scratch.Write("page.jpg", MakeJpeg(640, 480, Noise));
    const std::string sprite = scratch.Write("sprite.tga", MakeTga(64, 64, 32, Noise));

    const int loads = 50;
    // The picture is built and destroyed inside the timed work, so each figure includes freeing
    // the texture as well as reading, converting and uploading it.
    Report("LoadPicture 640x480 TGA (32 bits)", loads, Measure(loads, [&] {
               KGraphic p;
               p.LoadPicture(tga.c_str(), true, false, true);
           }));
    Report("LoadPicture 640x480 JPEG", loads, Measure(loads, [&] {
               KGraphic p;
               p.LoadPicture(jpeg.c_str(), true, false, true);
           }));

    KGraphic background;
    KGraphic piece;
    background.LoadPicture(tga.c_str(), true, false, true);
    piece.LoadPicture(sprite.c_str(), true, false, true);
    float angle = 0;
    const int frames = 500;
    Report("scene frame (tiled + 30 sprites)", frames, Measure(frames, [&] {
               // angle lives outside the lambda and grows by 0.1 a frame, so successive frames
               // differ. The sprites below turn by the same value.
               background.BlitTiled(-256, -256, 1024, 1024, 2.0f, angle += 0.1f);
               KGraphic::ResetView();
               for (int i = 0; i < 30; ++i) {
                   piece.BlitAlphaRectFx(0, 0, 64, 64, int16_t(20 * i), int16_t(10 * i), angle,
                                         1.2f, 0.8f, false, false);
               }
               KGraphic::DrawFilledRect(0, 200, 640, 260, 1, 1, 0, 0.3f);
           }));
    // A load that failed would make the figures above meaningless, so one recorded message is
    // enough to end with a failing exit code.
    if (!RecordedMessages().empty()) {
        fprintf(stderr, "unexpected report: %s\n", RecordedMessages()[0].title.c_str());
        return 1;
    }
    return 0;
}
