// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Clock.h"
#include "platform/FrameFit.h"
#include "platform/FrameHold.h"
#include "platform/FrameTarget.h"
#include "platform/InputEvents.h"
#include "platform/KGameWindow.h"
#include "platform/WindowState.h"

#include <GL/gl.h>
#include <SDL.h>

uint32_t g_minFrameTime = 14;
KWindowState g_windowState;

namespace {

// While the window system has given the focus and SDL has not passed it on, the wait looks
// again this often, for at most kFocusArrivalLimit milliseconds.
constexpr int kFocusArrivalWakeUp = 10;
constexpr uint32_t kFocusArrivalLimit = 1000;

bool IsInFront() {
    if (g_windowState.alwaysInFront || g_windowState.window == nullptr ||
        g_windowState.windowGone) {
        return true;
    }
    const Uint32 flags = SDL_GetWindowFlags(g_windowState.window);
    if ((flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) {
        return false;
    }
    return (flags & SDL_WINDOW_INPUT_FOCUS) != 0 || g_windowState.frontUntilTold;
}

// How long the background wait may sleep: until the next event, except while a focus the
// window system has given is on its way through SDL, which passes it on only when it next
// takes in events (after a mode change, some SDL versions hold it back a while).
int BackgroundWaitTimeout() {
    if (!g_windowState.focusArriving) {
        return -1;
    }
    if (SDL_GetTicks() - g_windowState.focusArrivingSince > kFocusArrivalLimit) {
        g_windowState.focusArriving = false;
        return -1;
    }
    return kFocusArrivalWakeUp;
}

// A window to draw into and to show: made, with its context, and not destroyed.
bool IsShowing() {
    return g_windowState.window != nullptr && g_windowState.context != nullptr &&
           !g_windowState.windowGone;
}

// The game stands still while another window is in front. Window messages still arrive and
// wake the wait; a close request or the end of the session ends it, and the program quits
// as it does in front. The screensaver may start while the game waits.
void WaitWhileInBackground() {
    if (IsInFront() || g_windowState.quitRequested) {
        return;
    }
    AllowScreenSaver();
    while (!IsInFront() && !g_windowState.quitRequested) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, BackgroundWaitTimeout()) != 0) {
            HandleWindowEvent(event);
        }
    }
    HoldOffScreenSaver();
    // Whatever covered the window may have left nothing of the picture.
    g_windowState.frameLost = true;
}

// With a letterboxed frame the bars lie outside every drawing; they are cleared after each
// swap so whatever the new back buffer held never shows there. (A frame drawn into the
// target is shown with its bars cleared.)
void ClearBars() {
    if (IsDrawingIntoFrameTarget()) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(g_windowState.window, &width, &height);
    ClearFrameBars(width, height,
                   FitFrame(width, height, g_windowState.frameWidth, g_windowState.frameHeight));
}

// Takes in what the window system has sent (the queue still hands out one message per
// frame), so the input is fresh for the next frame, a full-screen window follows a screen
// that changed, and a window destroyed from outside is known before anything is shown in it.
// Its context stays as it is: whatever the scenes still draw goes to a buffer nothing shows,
// and letting the context go would hand Mesa's software renderer a drawing whose window
// buffer it frees under its own threads (a crash, one such close in one or two hundred).
void TakeInWindowSystemEvents() {
    if (g_windowState.window == nullptr) {
        return;
    }
    SDL_PumpEvents();
    RefitToScreen();
}

} // namespace

void UpdateFrameViewport() {
    if (!IsShowing()) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(g_windowState.window, &width, &height);
    SetUpFrameTarget(width, height, g_windowState.frameWidth, g_windowState.frameHeight);
    g_windowState.frameLost = true;
}

void HandleWindowEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        g_windowState.quitRequested = true;
        return;
    }
    if (event.type != SDL_WINDOWEVENT) {
        return;
    }
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        g_windowState.quitRequested = true;
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        UpdateFrameViewport();
        g_windowState.redrawRequested = true;
        g_windowState.frameLost = true;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
        g_windowState.redrawRequested = true;
        g_windowState.frameLost = true;
        break;
    // Moved onto another monitor, the window may be shown from what the new one never had.
    case SDL_WINDOWEVENT_MOVED:
        g_windowState.frameLost = true;
        break;
    default:
        break;
    }
}

void PumpMessages() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return;
    }
    SDL_Event event;
    if (SDL_PollEvent(&event) != 0) {
        HandleWindowEvent(event);
    }
    // A screen drawn once and left standing (the driver page) follows the screen too.
    RefitToScreen();
}

void KGameWindow::FlipFrame(bool waitWhileInactive) {
    const uint32_t now = GetPreciseMicroseconds();
    TakeInWindowSystemEvents();
    // A frame that is the picture on the screen already is neither drawn nor swapped: the
    // window keeps showing it, and the back buffer, which nothing drew into, waits for the
    // next frame that differs (every frame draws the whole picture). The pacing, the messages
    // and the input go on as for any frame.
    const bool shows = !g_windowState.keepShownFrame;
    g_windowState.keepShownFrame = false;
    // The frame is finished before the hold and shown after it. A software renderer draws
    // while the hold sleeps, and the swap, which would otherwise do the drawing, only shows
    // it: frames reach the screen on the hold's steady beat, not whenever drawing ends.
    if (shows && IsShowing()) {
        PresentFrameTarget();
        glFlush();
    }
    const uint32_t minimum = g_minFrameTime * 1000u;
    const uint32_t last = g_windowState.lastFlipMicroseconds;
    g_windowState.lastFlipMicroseconds = g_minFrameTime != 0 && now - last <= minimum
                                             ? HoldFrame(last, minimum)
                                             : GetPreciseMicroseconds();
    // The window may have gone during the hold.
    TakeInWindowSystemEvents();
    if (shows && IsShowing()) {
        if (g_minFrameTime != 0 && g_windowState.swapControl && SDL_GL_GetSwapInterval() != 1) {
            SDL_GL_SetSwapInterval(1);
        }
        SDL_GL_SwapWindow(g_windowState.window);
        ClearBars();
        ResumeFrameTarget();
    }
    PumpMessages();
    if (waitWhileInactive) {
        WaitWhileInBackground();
    }
    TakeInWindowSystemEvents();
    BeginInputFrame();
}

bool KGameWindow::WasDestroyedFromOutside() {
    return g_windowState.windowGone;
}

bool KGameWindow::IsQuitRequested() {
    return g_windowState.quitRequested;
}

bool KGameWindow::TakeFrameLost() {
    const bool lost = g_windowState.frameLost;
    g_windowState.frameLost = false;
    return lost;
}

void KGameWindow::KeepShownFrame() {
    g_windowState.keepShownFrame = true;
}

bool KGameWindow::TakeRedrawRequest() {
    const bool requested = g_windowState.redrawRequested;
    g_windowState.redrawRequested = false;
    return requested;
}

void KGameWindow::RequestQuit() {
    g_windowState.quitRequested = true;
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

bool KGameWindow::IsHardwareAccelerated() {
    return g_windowState.hardwareAccelerated;
}
bool KGameWindow::HasTextureRectangle() {
    return g_windowState.textureRectangle;
}
void KGameWindow::SetTextureRectangle(bool enabled) {
    g_windowState.textureRectangle = enabled;
}
void* KGameWindow::GetWindowHandle() {
    return g_windowState.window;
}
