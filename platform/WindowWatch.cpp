#include "platform/WindowState.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

#include <cstring>

// The game window can be destroyed from outside (a tool, a crashed window manager) while the
// game runs. That counts as the window's end: the quit flag is set and nothing is drawn
// into the window any more, instead of dying of the display server's error.

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

Window g_xWindow = 0;
XErrorHandler g_previousErrorHandler = nullptr;

void MarkWindowGone() {
    g_windowState.windowGone = true;
    g_windowState.quitRequested = true;
}

// Requests already on their way when the window went are refused by the server; those
// about the game window are expected then and are not fatal.
int OnXError(Display* display, XErrorEvent* error) {
    if (g_xWindow != 0 && error->resourceid == g_xWindow) {
        MarkWindowGone();
        return 0;
    }
    return g_previousErrorHandler ? g_previousErrorHandler(display, error) : 0;
}

// Sees the window system's events as they arrive, before the one-per-frame queue; none of
// them is queued.
int FilterEvent(void*, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT) {
        return 1;
    }
    const SDL_SysWMmsg* message = event->syswm.msg;
    if (message != nullptr && message->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = message->msg.x11.event;
        if (x.type == DestroyNotify && x.xdestroywindow.window == g_xWindow) {
            MarkWindowGone();
        }
    }
    return 0;
}

} // namespace

void WatchWindowDestruction(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    g_xWindow = info.info.x11.window;
    g_previousErrorHandler = XSetErrorHandler(OnXError);
    SDL_SetEventFilter(FilterEvent, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

#else

void WatchWindowDestruction(SDL_Window*) {}

#endif
