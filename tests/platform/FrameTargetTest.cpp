// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The frame drawn into a 640x480 target and scaled onto a larger window: the scenes' pixels
// are the 640x480 ones, and the window shows them enlarged into the frame's place between
// black bars. Under a driver without framebuffers (the CTest run with Mesa's overrides) the
// frame is drawn straight into the window instead, and the window must show the same.
#include "platform/FrameTarget.h"
#include "graphics/KGraphic.h"
#include "platform/FrameFit.h"
#include "platform/KGameWindow.h"
#include "platform/WindowState.h"
#include "tests/support/TestSupport.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

struct KPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // top row first
    const uint8_t* At(int x, int y) const { return &rgb[3 * (size_t(y) * width + x)]; }
};

// What the bound framebuffer holds, top row first.
KPicture ReadBound(int width, int height) {
    std::vector<uint8_t> bottomUp(size_t(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    KPicture picture{width, height, std::vector<uint8_t>(bottomUp.size())};
    for (int row = 0; row < height; ++row) {
        std::copy_n(&bottomUp[size_t(height - 1 - row) * width * 3], width * 3,
                    &picture.rgb[size_t(row) * width * 3]);
    }
    return picture;
}

// Blocks of every size down to single pixels and one-pixel lines, in many colours, so that
// a frame shifted, flipped or scaled wrongly by as little as a pixel shows.
void DrawPattern() {
    KGraphic::ResetView();
    KGraphic::DrawFilledRect(0, 0, 640, 480, 0.1f, 0.2f, 0.3f, 1);
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int i = 0; i < 300; ++i) {
        const float x = float(next(640));
        const float y = float(next(480));
        const float w = float(1 + next(i < 150 ? 4 : 90));
        const float h = float(1 + next(i < 150 ? 4 : 90));
        KGraphic::DrawFilledRect(x, y, x + w, y + h, float(next(256)) / 255, float(next(256)) / 255,
                                 float(next(256)) / 255, 1);
    }
    for (int x = 0; x < 640; x += 97) {
        KGraphic::DrawFilledRect(float(x), 0, float(x + 1), 480, 1, 1, 0, 1);
    }
    // The corners, to catch a frame turned or mirrored.
    KGraphic::DrawFilledRect(0, 0, 20, 20, 1, 0, 0, 1);
    KGraphic::DrawFilledRect(620, 460, 640, 480, 0, 1, 0, 1);
}

int ColourBits() {
    GLint red = 8;
    glGetIntegerv(GL_RED_BITS, &red);
    return red > 0 ? red : 8;
}

// Every pixel of the window's frame place lies within the colours of the 2 x 2 frame pixels
// around the point it shows (what any filtering between them gives), and every pixel
// outside it is black.
void ExpectScaledFrame(const KPicture& window, const KPicture& frame, const KFrameFit& fit) {
    const int tolerance = 2 + (256 >> ColourBits());
    int wrong = 0;
    for (int y = 0; y < window.height && wrong < 10; ++y) {
        for (int x = 0; x < window.width && wrong < 10; ++x) {
            const uint8_t* shown = window.At(x, y);
            const bool inside =
                x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height;
            if (!inside) {
                if (shown[0] != 0 || shown[1] != 0 || shown[2] != 0) {
                    ADD_FAILURE() << "bar pixel " << x << "," << y << " is not black";
                    ++wrong;
                }
                continue;
            }
            const double u = (x - fit.x + 0.5) * frame.width / fit.width - 0.5;
            const double v = (y - fit.y + 0.5) * frame.height / fit.height - 0.5;
            const int x0 = std::clamp(int(std::floor(u)), 0, frame.width - 1);
            const int y0 = std::clamp(int(std::floor(v)), 0, frame.height - 1);
            const int x1 = std::min(x0 + 1, frame.width - 1);
            const int y1 = std::min(y0 + 1, frame.height - 1);
            for (int c = 0; c < 3; ++c) {
                const int around[4] = {frame.At(x0, y0)[c], frame.At(x1, y0)[c],
                                       frame.At(x0, y1)[c], frame.At(x1, y1)[c]};
                const int low = *std::min_element(around, around + 4) - tolerance;
                const int high = *std::max_element(around, around + 4) + tolerance;
                if (shown[c] < low || shown[c] > high) {
                    ADD_FAILURE() << "window pixel " << x << "," << y << " channel " << c << " is "
                                  << int(shown[c]) << ", the frame around " << u << "," << v
                                  << " spans " << low + tolerance << " to " << high - tolerance;
                    ++wrong;
                    break;
                }
            }
        }
    }
}

// OpenGL 3.0, GL_ARB_framebuffer_object or GL_EXT_framebuffer_object.
bool DriverHasFramebuffers() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return (version != nullptr && version[0] >= '3' && version[0] <= '9') ||
           SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object") ||
           SDL_GL_ExtensionSupported("GL_EXT_framebuffer_object");
}

TEST(FrameTarget, WantedExactlyWhenTheFrameIsShownEnlarged) {
    struct Case {
        int width;
        int height;
        bool wanted;
    };
    const Case cases[] = {
        {640, 480, false},  {1280, 960, true}, {1280, 1024, true}, {1920, 1080, true},
        {3840, 2160, true}, {1024, 768, true}, {641, 481, true},   {1280, 480, false},
        {640, 1000, false}, {320, 240, false}, {0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WantsFrameTarget(c.width, c.height, 640, 480), c.wanted)
            << c.width << "x" << c.height;
    }
}

// A window of its own, of a size no display offers the game, with its own context.
class ScaledFrame : public ::testing::TestWithParam<std::pair<int, int>> {
  protected:
    void SetUp() override {
        savedWidth = KGraphic::g_screenWidth;
        savedHeight = KGraphic::g_screenHeight;
        savedDepth = KGraphic::g_screenDepth;
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window = SDL_CreateWindow("scaled", 0, 0, GetParam().first, GetParam().second,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr);
        context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr);
        SDL_GL_MakeCurrent(window, context);
        KeepLoadedLibraries();
        KGraphic::SetScreenSize(640, 480, 16);
    }
    void TearDown() override {
        ReleaseFrameTarget();
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        // The window's own events are no later test's business.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        KGraphic::g_screenWidth = savedWidth;
        KGraphic::g_screenHeight = savedHeight;
        KGraphic::g_screenDepth = savedDepth;
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int16_t savedWidth = 0;
    int16_t savedHeight = 0;
    int16_t savedDepth = 0;
};

TEST_P(ScaledFrame, WindowShowsTheFrameEnlargedBetweenBlackBars) {
    const int width = GetParam().first;
    const int height = GetParam().second;
    const KFrameFit fit = FitFrame(width, height, 640, 480);
    // The frame as drawn straight into a 640x480 window.
    glViewport(0, 0, 640, 480);
    DrawPattern();
    const KPicture frame = ReadBound(640, 480);
    // Whatever the window held before must not show in the bars.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SetUpFrameTarget(width, height, 640, 480);
    // Made wherever the driver can: a target that fails on one of the three kinds of
    // framebuffer would quietly cost the frame rate.
    EXPECT_EQ(IsDrawingIntoFrameTarget(), DriverHasFramebuffers()) << glGetString(GL_VERSION);
    if (!IsDrawingIntoFrameTarget()) {
        // Drawn straight into the window, the bars are cleared after each swap.
        ClearFrameBars(width, height, fit);
    }
    DrawPattern();
    if (IsDrawingIntoFrameTarget()) {
        // What the scenes drew, and the pixel tests read, is the 640x480 frame itself.
        EXPECT_TRUE(ReadBound(640, 480).rgb == frame.rgb);
    }
    PresentFrameTarget();
    ExpectScaledFrame(ReadBound(width, height), frame, fit);
    ResumeFrameTarget();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScaledFrame,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(1280, 960),
                                           std::make_pair(1000, 1000)));

// The game's own window on the offscreen driver's desktop, larger than the frame: the flip
// shows the frame enlarged and the next frame is drawn into the target again.
TEST(GameWindowFrame, FlipShowsTheFrameEnlargedAndTheNextFrameDrawsIntoTheTarget) {
    InstallRecorders();
    const uint32_t savedMinimum = g_minFrameTime;
    g_minFrameTime = 0;
    {
        KGameWindow window;
        ASSERT_TRUE(window.CreateGameWindow(640, 480, 16, false, "Pikabo"));
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(KGameWindow::GetWindowHandle()), &width,
                               &height);
        ASSERT_TRUE(WantsFrameTarget(width, height, 640, 480)) << width << "x" << height;
        EXPECT_EQ(IsDrawingIntoFrameTarget(), DriverHasFramebuffers());
        glViewport(0, 0, 640, 480);
        DrawPattern();
        const KPicture frame = ReadBound(640, 480);
        UpdateFrameViewport();
        KGameWindow::FlipFrame(true);
        DrawPattern();
        if (IsDrawingIntoFrameTarget()) {
            EXPECT_TRUE(ReadBound(640, 480).rgb == frame.rgb);
        }
        PresentFrameTarget();
        ExpectScaledFrame(ReadBound(width, height), frame, FitFrame(width, height, 640, 480));
        ResumeFrameTarget();
    }
    EXPECT_FALSE(IsDrawingIntoFrameTarget()) << "the target goes with its context";
    g_minFrameTime = savedMinimum;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

} // namespace
