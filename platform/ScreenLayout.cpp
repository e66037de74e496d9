// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/MonitorChoice.h"
#include "platform/WindowState.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#endif

namespace {

bool IsX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

// What SDL knows: its displays, the first being the primary one, and the pointer where the
// window system tells it (Wayland keeps it from clients).
KScreenLayoutReading ReadSdlLayout() {
    KScreenLayoutReading reading;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(i, &bounds) == 0) {
            reading.layout.monitors.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
        } else {
            reading.layout.monitors.push_back({});
        }
    }
    reading.layout.primary = count > 0 ? 0 : -1;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "wayland") != 0) {
        SDL_GetGlobalMouseState(&reading.pointerX, &reading.pointerY);
        reading.pointerKnown = true;
    }
    return reading;
}

} // namespace

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// A connection of the game's own that reads the monitors and hears of every change of the
// screen: SDL selects the same notices on its own connection for its displays, and a
// selection made there beside its own would be undone by SDL's next one.
Display* g_screenWatch = nullptr;
int g_randrEventBase = 0;

// RandR 1.5 lists the monitors as the desktop sees them, also those made by dividing one
// output (xrandr --setmonitor), which SDL, counting outputs, takes for a single display.
bool ReadX11Monitors(Display* display, KMonitorLayout& layout) {
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
        !XRRQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 5)) {
        return false;
    }
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    if (monitors == nullptr) {
        return false;
    }
    layout = {};
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = monitors[i];
        layout.monitors.push_back({m.x, m.y, m.width, m.height});
        if (m.primary && layout.primary < 0) {
            layout.primary = i;
        }
    }
    XRRFreeMonitors(monitors);
    return !layout.monitors.empty();
}

// The game's own connection, opened when the layout is first read and kept for the watch.
Display* ScreenWatch() {
    if (g_screenWatch == nullptr) {
        g_screenWatch = XOpenDisplay(nullptr);
    }
    return g_screenWatch;
}

bool ReadX11Layout(KScreenLayoutReading& reading) {
    Display* display = ScreenWatch();
    if (display == nullptr || !ReadX11Monitors(display, reading.layout)) {
        return false;
    }
    Window root = 0;
    Window child = 0;
    int winX = 0;
    int winY = 0;
    unsigned mask = 0;
    reading.pointerKnown = XQueryPointer(display, DefaultRootWindow(display), &root, &child,
                                         &reading.pointerX, &reading.pointerY, &winX, &winY, &mask);
    return true;
}

bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) &&
           info.subsystem == SDL_SYSWM_X11;
}

// Takes in the notices that arrived; true when one says the screen changed.
bool TakeScreenNotices() {
    bool changed = false;
    while (XPending(g_screenWatch) > 0) {
        XEvent event;
        XNextEvent(g_screenWatch, &event);
        if (event.type == g_randrEventBase + RRScreenChangeNotify ||
            event.type == g_randrEventBase + RRNotify) {
            // Xlib's idea of the screen's size follows only when told.
            XRRUpdateConfiguration(&event);
            changed = true;
        }
    }
    return changed;
}

// Asks the window manager to take the window out of full screen or into it, as a program
// asks (nobody hears it where no manager runs).
void AskFullScreen(Display* display, Window window, bool fullScreen) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = fullScreen ? 1 : 0; // add, remove
    event.xclient.data.l[1] =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[3] = 1;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// Moves and resizes the window onto the monitor that now holds most of it. Without a window
// manager this is the fit. Some managers (icewm) leave a full-screen window as it was when
// the screen changes and refuse to move it: the window leaves full screen, is fitted, and
// asks for full screen again, which the manager then gives it on that monitor in its new
// size. The new size reaches SDL as a resize, which places the frame anew.
void FitToMonitor(const SDL_SysWMinfo& info, const KMonitorLayout& layout) {
    KScreenRect placed;
    SDL_GetWindowPosition(g_windowState.window, &placed.x, &placed.y);
    SDL_GetWindowSize(g_windowState.window, &placed.width, &placed.height);
    const int chosen = ChooseRefitMonitor(layout, placed);
    if (chosen < 0 || layout.monitors[chosen] == placed) {
        return;
    }
    const KScreenRect& target = layout.monitors[chosen];
    Display* display = info.info.x11.display;
    const Window window = info.info.x11.window;
    AskFullScreen(display, window, false);
    XMoveResizeWindow(display, window, target.x, target.y, static_cast<unsigned>(target.width),
                      static_cast<unsigned>(target.height));
    AskFullScreen(display, window, true);
    XFlush(display);
}

} // namespace

KScreenLayoutReading ReadScreenLayout() {
    KScreenLayoutReading reading;
    if (IsX11() && ReadX11Layout(reading)) {
        return reading;
    }
    return ReadSdlLayout();
}

void WatchScreenChanges(SDL_Window* window) {
    SDL_SysWMinfo info;
    int errorBase = 0;
    if (!X11Info(window, info) || ScreenWatch() == nullptr) {
        return;
    }
    if (!XRRQueryExtension(g_screenWatch, &g_randrEventBase, &errorBase)) {
        StopWatchingScreenChanges();
        return;
    }
    XRRSelectInput(g_screenWatch, DefaultRootWindow(g_screenWatch),
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    XFlush(g_screenWatch);
}

void StopWatchingScreenChanges() {
    if (g_screenWatch != nullptr) {
        XCloseDisplay(g_screenWatch);
        g_screenWatch = nullptr;
    }
}

void RefitToScreen() {
    if (g_screenWatch == nullptr || !TakeScreenNotices()) {
        return;
    }
    // A screen that changed may have left nothing of the picture, even where the window
    // keeps its size.
    g_windowState.frameLost = true;
    SDL_SysWMinfo info;
    KMonitorLayout layout;
    if (g_windowState.fullScreen && !g_windowState.windowGone &&
        X11Info(g_windowState.window, info) && ReadX11Monitors(g_screenWatch, layout)) {
        FitToMonitor(info, layout);
    }
}

#else

KScreenLayoutReading ReadScreenLayout() {
    return ReadSdlLayout();
}
void WatchScreenChanges(SDL_Window*) {}
void StopWatchingScreenChanges() {}
void RefitToScreen() {}

#endif
