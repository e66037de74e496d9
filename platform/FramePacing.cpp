#include "platform/Clock.h"
#include "platform/FrameFit.h"
#include "platform/InputEvents.h"
#include "platform/KGameWindow.h"
#include "platform/WindowState.h"

#include <GL/gl.h>
#include <SDL.h>

uint32_t g_minFrameTime = 14;
KWindowState g_windowState;

namespace {

// The hold sleeps until this close to its deadline and spins the rest: sleeping ends late
// by up to a millisecond or so, the spin is exact, and the core is free for most of the hold.
constexpr uint32_t kSpinMargin = 2;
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

// Never ends earlier than minimum milliseconds after lastFlip.
void HoldFrame(uint64_t lastFlip, uint32_t minimum) {
    const uint64_t total = uint64_t(minimum) * 1000u;
    const uint64_t margin = uint64_t(kSpinMargin) * 1000u;
    for (;;) {
        const uint64_t elapsed = GetPreciseMicroseconds() - lastFlip;
        if (elapsed >= total) {
            return;
        }
        const uint64_t left = total - elapsed;
        if (left > margin) {
            SleepMilliseconds(static_cast<uint32_t>((left - margin) / 1000u));
        }
    }
}

// The game stands still while another window is in front. Window messages still arrive and
// wake the wait; a close request or the end of the session ends it, and the program quits
// as it does in front. The screensaver may start while the game waits.
void WaitWhileInBackground() {
    if (IsInFront() || g_windowState.quitRequested) {
        return;
    }
    SDL_EnableScreenSaver();
    while (!IsInFront() && !g_windowState.quitRequested) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, BackgroundWaitTimeout()) != 0) {
            HandleWindowEvent(event);
        }
    }
    SDL_DisableScreenSaver();
}

// With a letterboxed frame the bars lie outside every drawing; they are cleared after each
// swap so whatever the new back buffer held never shows there.
void ClearBars() {
    SDL_Window* window = g_windowState.window;
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    const KFrameFit fit =
        FitFrame(width, height, g_windowState.frameWidth, g_windowState.frameHeight);
    if (fit.width == width && fit.height == height) {
        return;
    }
    GLfloat saved[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, saved);
    glClearColor(0, 0, 0, 1);
    glEnable(GL_SCISSOR_TEST);
    if (fit.width < width) {
        glScissor(0, 0, fit.x, height);
        glClear(GL_COLOR_BUFFER_BIT);
        glScissor(fit.x + fit.width, 0, width - fit.x - fit.width, height);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (fit.height < height) {
        glScissor(0, 0, width, fit.y);
        glClear(GL_COLOR_BUFFER_BIT);
        glScissor(0, fit.y + fit.height, width, height - fit.y - fit.height);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    glClearColor(saved[0], saved[1], saved[2], saved[3]);
}

// Takes in what the window system has sent (the queue still hands out one message per
// frame), so the input is fresh for the next frame and a window destroyed from outside is
// known before anything draws into it: the context is then let go, and whatever the scenes
// still draw goes nowhere.
void TakeInWindowSystemEvents() {
    if (g_windowState.window == nullptr) {
        return;
    }
    SDL_PumpEvents();
    if (g_windowState.windowGone && g_windowState.context != nullptr &&
        SDL_GL_GetCurrentContext() == g_windowState.context) {
        SDL_GL_MakeCurrent(g_windowState.window, nullptr);
    }
}

} // namespace

void UpdateFrameViewport() {
    if (g_windowState.window == nullptr || g_windowState.context == nullptr ||
        g_windowState.windowGone) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(g_windowState.window, &width, &height);
    const KFrameFit fit =
        FitFrame(width, height, g_windowState.frameWidth, g_windowState.frameHeight);
    // OpenGL counts rows from the bottom.
    glViewport(fit.x, height - fit.y - fit.height, fit.width, fit.height);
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
}

void KGameWindow::FlipFrame(bool waitWhileInactive) {
    const uint64_t now = GetPreciseMicroseconds();
    TakeInWindowSystemEvents();
    SDL_Window* window = g_windowState.window;
    if (window != nullptr && g_windowState.context != nullptr && !g_windowState.windowGone) {
        if (g_minFrameTime != 0 && g_windowState.swapControl && SDL_GL_GetSwapInterval() != 1) {
            SDL_GL_SetSwapInterval(1);
        }
        SDL_GL_SwapWindow(window);
        ClearBars();
    }
    PumpMessages();
    const uint64_t sinceLast = now - g_windowState.lastFlipMicroseconds;
    if (g_minFrameTime != 0 && sinceLast <= uint64_t(g_minFrameTime) * 1000u) {
        HoldFrame(g_windowState.lastFlipMicroseconds, g_minFrameTime);
    }
    g_windowState.lastFlipMicroseconds = GetPreciseMicroseconds();
    if (waitWhileInactive) {
        WaitWhileInBackground();
    }
    TakeInWindowSystemEvents();
    BeginInputFrame();
}

bool KGameWindow::IsQuitRequested() {
    return g_windowState.quitRequested;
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
