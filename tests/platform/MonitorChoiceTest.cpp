// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which monitor the full-screen window covers, at the start and after the screen changed, and
// how the frame and the pointer follow the window's new size.
#include "platform/MonitorChoice.h"
#include "platform/Input.h"
#include "platform/KGameWindow.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// A laptop (1600x900, the primary) left of an external 1920x1200 screen, tops aligned.
const KMonitorLayout kDocked{{{0, 0, 1600, 900}, {1600, 0, 1920, 1200}}, 0};

TEST(MonitorChoice, StartsOnTheMonitorHoldingThePointerElseThePrimary) {
    struct Case {
        const char* name;
        KMonitorLayout layout;
        bool pointerKnown;
        int x, y;
        int chosen;
    };
    const Case cases[] = {
        {"pointer on the primary", kDocked, true, 800, 450, 0},
        {"pointer on the other monitor", kDocked, true, 2000, 1000, 1},
        {"first pixel of the other monitor", kDocked, true, 1600, 0, 1},
        {"last pixel of the primary", kDocked, true, 1599, 899, 0},
        // Below the laptop's bottom edge, beside the taller screen: on no monitor.
        {"pointer on no monitor", kDocked, true, 800, 1000, 0},
        {"pointer unknown", kDocked, false, 2000, 1000, 0},
        {"the primary is the second", {kDocked.monitors, 1}, true, 800, 1000, 1},
        {"none marked primary", {kDocked.monitors, -1}, true, -5, -5, 0},
        {"pointer on mirrored monitors",
         {{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}, 1},
         true,
         10,
         10,
         1},
        {"a primary of no size", {{{0, 0, 0, 0}, {0, 0, 1280, 720}}, 0}, false, 0, 0, 1},
        {"no monitor", {{}, -1}, true, 0, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseStartMonitor(c.layout, c.pointerKnown, c.x, c.y), c.chosen) << c.name;
    }
}

TEST(MonitorChoice, RefitsToTheMonitorHoldingMostOfTheWindow) {
    struct Case {
        const char* name;
        KMonitorLayout layout;
        KScreenRect window;
        int chosen;
    };
    const Case cases[] = {
        {"a smaller mode", {{{0, 0, 1280, 720}}, 0}, {0, 0, 1920, 1080}, 0},
        {"a larger mode", {{{0, 0, 1920, 1080}}, 0}, {0, 0, 1280, 720}, 0},
        {"the external screen grows",
         {{{0, 0, 1600, 900}, {1600, 0, 2560, 1440}}, 0},
         {1600, 0, 1920, 1200},
         1},
        // The laptop's lid closed: its monitor is gone, the window lies on none.
        {"the window's monitor gone", {{{0, 0, 1920, 1200}}, 0}, {1920, 0, 1600, 900}, 0},
        {"most of it on the second", kDocked, {1000, 0, 1920, 1200}, 1},
        {"no monitor", {{}, -1}, {0, 0, 640, 480}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseRefitMonitor(c.layout, c.window), c.chosen) << c.name;
    }
}

// The window system fits the window to a screen that changed (or the player resizes it): the
// next frames are letterboxed in the new size and the pointer maps back to game pixels
// there. (The offscreen driver resizes only a window that is not full screen; the resize
// reaches the game the same way.)
TEST(GameWindow, FrameAndPointerFollowTheWindowsNewSize) {
    InstallRecorders();
    KGameWindow window;
    ASSERT_TRUE(window.CreateGameWindow(640, 480, 16, true, "Pikabo"));
    auto* sdlWindow = static_cast<SDL_Window*>(KGameWindow::GetWindowHandle());
    // At the desktop's corner, window and desktop pixels are the same: the offscreen driver
    // gives no window the pointer, which is then read on the desktop.
    SDL_SetWindowPosition(sdlWindow, 0, 0);
    struct Case {
        int width, height;
        int pointerX, pointerY; // in the window
        int frameX, frameY;     // what the game reads
    };
    const Case cases[] = {
        {1280, 720, 640, 360, 320, 240}, {1280, 720, 160, 0, 0, 0},
        {1280, 720, 100, 10, -40, 6},    {1024, 768, 512, 384, 320, 240},
        {640, 480, 17, 33, 17, 33},      {1920, 1080, 1679, 1079, 639, 479},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        SDL_SetWindowSize(sdlWindow, c.width, c.height);
        // One message is handled per call.
        while (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            PumpMessages();
        }
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(sdlWindow, &width, &height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        SDL_WarpMouseInWindow(sdlWindow, c.pointerX, c.pointerY);
        EXPECT_EQ(GetMouseX(), c.frameX);
        EXPECT_EQ(GetMouseY(), c.frameY);
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

} // namespace
