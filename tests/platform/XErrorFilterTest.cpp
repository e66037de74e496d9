// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Xlib's macros (None among them) clash with GoogleTest's names: its headers come last.
#include <gtest/gtest.h>

#include "platform/WindowState.h"
#include "platform/XErrorFilter.h"

#include <SDL_syswm.h>

namespace {

TEST(XErrors, OnlyTheGameWindowsOwnEndIsTakenTheRestIsPassedOn) {
    constexpr Window kGame = 0x400007;
    constexpr int kGlxBase = 160;
    static int passedOn = 0;
    XErrorHandler previous = [](Display*, XErrorEvent*) {
        ++passedOn;
        return 0;
    };
    struct Case {
        const char* name;
        unsigned char code;
        Window resource;
        bool gone;
    };
    const Case cases[] = {
        {"BadWindow about the game window", BadWindow, kGame, true},
        {"BadDrawable about it", BadDrawable, kGame, true},
        {"GLX's BadDrawable about it", kGlxBase + 2, kGame, true},
        {"GLX's BadWindow about it", kGlxBase + 12, kGame, true},
        {"BadMatch about it", BadMatch, kGame, false},
        {"GLX's BadContext about it", kGlxBase + 0, kGame, false},
        {"BadWindow about another window", BadWindow, 0x500001, false},
        {"BadAccess about nothing", BadAccess, 0, false},
    };
    const KWindowState saved = g_windowState;
    SDL_Window* fake = reinterpret_cast<SDL_Window*>(&passedOn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_windowState = {};
        g_windowState.window = fake;
        passedOn = 0;
        SetXErrorFilterTarget(kGame, kGlxBase, previous);
        XErrorEvent error{};
        error.error_code = c.code;
        error.resourceid = c.resource;
        EXPECT_EQ(FilterXError(nullptr, &error), 0);
        EXPECT_EQ(g_windowState.windowGone, c.gone);
        EXPECT_EQ(g_windowState.quitRequested, c.gone);
        EXPECT_EQ(passedOn, c.gone ? 0 : 1);
        // Without GLX only the core codes count.
        const bool core = c.code == BadWindow || c.code == BadDrawable;
        EXPECT_EQ(IsGameWindowGone(error, kGame, 0), c.gone && core);
    }
    SetXErrorFilterTarget(0, 0, nullptr);
    g_windowState = saved;
}

// The notice that the game window was destroyed is certain to come, also while nothing is
// drawn (the game waits behind another window): it ends the game and wakes that wait.
TEST(XErrors, TheWindowsDestructionEndsTheGameAndWakesTheWait) {
    constexpr Window kGame = 0x400007;
    struct Case {
        const char* name;
        int type;
        Window window;
        bool wakes;
        bool gone;
    };
    const Case cases[] = {
        {"the game window destroyed", DestroyNotify, kGame, true, true},
        {"another window destroyed", DestroyNotify, 0x500001, false, false},
        {"the game window unmapped", UnmapNotify, kGame, false, false},
    };
    const KWindowState saved = g_windowState;
    int stand = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_windowState = {};
        g_windowState.window = reinterpret_cast<SDL_Window*>(&stand);
        SetXErrorFilterTarget(kGame, 0, nullptr);
        SDL_SysWMmsg message{};
        message.subsystem = SDL_SYSWM_X11;
        message.msg.x11.event.type = c.type;
        // The destroyed (or unmapped) window sits at the same place in both notices.
        message.msg.x11.event.xdestroywindow.window = c.window;
        message.msg.x11.event.xunmap.window = c.window;
        EXPECT_EQ(NoteWindowSystemMessage(&message), c.wakes);
        EXPECT_EQ(g_windowState.windowGone, c.gone);
        EXPECT_EQ(g_windowState.quitRequested, c.gone);
    }
    SetXErrorFilterTarget(0, 0, nullptr);
    g_windowState = saved;
}

} // namespace
