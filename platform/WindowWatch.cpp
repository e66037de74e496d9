// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Translation.h"
#include "platform/WindowState.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include "platform/XErrorFilter.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <unistd.h>

#include <cstdio>
#endif

// The game window can be destroyed from outside (a tool, a crashed window manager) while the
// game runs. That counts as the window's end: the quit flag is set and nothing is drawn
// into the window any more, instead of dying of the display server's error.

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// GLX's error numbers, after its error base.
constexpr int kGlxBadDrawable = 2;
constexpr int kGlxBadWindow = 12;

Window g_xWindow = 0;
int g_glxErrorBase = 0;
XErrorHandler g_previousErrorHandler = nullptr;
bool g_errorFilterInstalled = false;

// Errors and notices about a window the game has already let go of change nothing.
void MarkWindowGone() {
    if (g_windowState.window != nullptr) {
        g_windowState.windowGone = true;
        g_windowState.quitRequested = true;
    }
}

bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) &&
           info.subsystem == SDL_SYSWM_X11;
}

// The focus changes SDL itself counts: not those of a keyboard grab (a global shortcut) and
// not those that only move inside the window.
bool IsRealFocusChange(const XFocusChangeEvent& focus) {
    return focus.mode != NotifyGrab && focus.mode != NotifyUngrab &&
           focus.detail != NotifyInferior && focus.detail != NotifyPointer;
}

// The connection to the X server is lost: nothing can be shown or asked any more, and Xlib
// ends the process after this returns. It says so in one line instead of Xlib's own report
// or a toolkit's silence; the status says the game did not end as asked.
int ReportLostDisplay(Display* display) {
    std::fprintf(stderr, Translate("Pikabo lost its display %s: the X server has gone away.\n"),
                 DisplayString(display));
    std::fflush(stderr);
    _exit(1);
}

} // namespace

void WatchDisplayServer() {
    if (SDL_GetCurrentVideoDriver() != nullptr &&
        SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        XSetIOErrorHandler(ReportLostDisplay);
    }
}

bool IsGameWindowGone(const XErrorEvent& error, Window gameWindow, int glxErrorBase) {
    if (gameWindow == 0 || error.resourceid != gameWindow) {
        return false;
    }
    if (error.error_code == BadWindow || error.error_code == BadDrawable) {
        return true;
    }
    return glxErrorBase > 0 && (error.error_code == glxErrorBase + kGlxBadDrawable ||
                                error.error_code == glxErrorBase + kGlxBadWindow);
}

int FilterXError(Display* display, XErrorEvent* error) {
    if (IsGameWindowGone(*error, g_xWindow, g_glxErrorBase)) {
        MarkWindowGone();
        return 0;
    }
    return g_previousErrorHandler ? g_previousErrorHandler(display, error) : 0;
}

void SetXErrorFilterTarget(Window gameWindow, int glxErrorBase, XErrorHandler previous) {
    g_xWindow = gameWindow;
    g_glxErrorBase = glxErrorBase;
    g_previousErrorHandler = previous;
}

bool WatchWindowSystem(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) {
        return false;
    }
    Display* display = info.info.x11.display;
    g_xWindow = info.info.x11.window;
    int opcode = 0;
    int eventBase = 0;
    g_glxErrorBase = 0;
    if (!XQueryExtension(display, "GLX", &opcode, &eventBase, &g_glxErrorBase)) {
        g_glxErrorBase = 0;
    }
    // Installed once: a second installation would take itself for the previous handler.
    if (!g_errorFilterInstalled) {
        g_previousErrorHandler = XSetErrorHandler(FilterXError);
        g_errorFilterInstalled = true;
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
}

bool NoteWindowSystemMessage(const SDL_SysWMmsg* message) {
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11 || g_xWindow == 0) {
        return false;
    }
    const XEvent& x = message->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == g_xWindow) {
        MarkWindowGone();
        // The one notice certain to come, also when nothing is drawn (the game waits behind
        // another window, or the window was unmapped first): it is queued so that the wait
        // for the next message wakes and sees the quit.
        return true;
    }
    if ((x.type == FocusIn || x.type == FocusOut) && x.xfocus.window == g_xWindow &&
        IsRealFocusChange(x.xfocus)) {
        g_windowState.focusArriving = x.type == FocusIn;
        g_windowState.focusArrivingSince = SDL_GetTicks();
        return x.type == FocusIn;
    }
    return false;
}

// SDL holds the screensaver off through the desktop's D-Bus service, or, where there is none,
// by suspending the X server's own screensaver for its connection. Its release forgets the
// second way: with no service it takes the screensaver for released already and never lifts
// the suspension, which the X server counts, one more at each hold. So each release lifts
// one suspension here. Where the service did the work, the X server holds none for the game
// and takes the lift for nothing.
void LiftXScreenSaverSuspension(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) {
        return;
    }
    Display* display = info.info.x11.display;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // The suspension came with version 1.1 of the extension.
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase) ||
        !XScreenSaverQueryVersion(display, &major, &minor) || major < 1 ||
        (major == 1 && minor < 1)) {
        return;
    }
    XScreenSaverSuspend(display, False);
    XFlush(display);
}

bool AskFullScreenBeforeShowing(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) {
        return false;
    }
    Display* display = info.info.x11.display;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // Before the window is mapped the state is a property the manager reads when it maps it.
    XChangeProperty(display, info.info.x11.window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&fullScreen), 1);
    return true;
}

#else

void LiftXScreenSaverSuspension(SDL_Window*) {}
void WatchDisplayServer() {}
bool WatchWindowSystem(SDL_Window*) {
    return false;
}
bool NoteWindowSystemMessage(const SDL_SysWMmsg*) {
    return false;
}
bool AskFullScreenBeforeShowing(SDL_Window*) {
    return false;
}

#endif

void HoldOffScreenSaver() {
    SDL_DisableScreenSaver();
}

void AllowScreenSaver() {
    if (SDL_IsScreenSaverEnabled()) {
        return;
    }
    SDL_EnableScreenSaver();
    LiftXScreenSaverSuspension(g_windowState.window);
}
