// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/InputEvents.h"
#include "platform/WindowState.h"

#include <SDL.h>

namespace {

// Until SDL first reports the window's focus (or its loss), the window counts as in front.
void NoteWindowEvent(const SDL_WindowEvent& event) {
    if (g_windowState.window == nullptr ||
        event.windowID != SDL_GetWindowID(g_windowState.window)) {
        return;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        g_windowState.focusArriving = false;
        g_windowState.frontUntilTold = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        g_windowState.frontUntilTold = false;
        break;
    default:
        break;
    }
}

// Returns 0 for an event that must not be queued. Called on the thread that sends the
// event: the main thread for everything but the sound device's notices, which pass as they
// are.
int FilterEvent(void*, SDL_Event* event) {
    switch (event->type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Input is polled; the queue hands out one message a frame, and these must not
        // pile up in it.
        NoteInputEvent(*event);
        return 0;
    case SDL_SYSWMEVENT:
        return NoteWindowSystemMessage(event->syswm.msg) ? 1 : 0;
    case SDL_WINDOWEVENT:
        NoteWindowEvent(event->window);
        return 1;
    default:
        return 1;
    }
}

} // namespace

void InstallEventFilter() {
    SDL_EventFilter filter = nullptr;
    void* data = nullptr;
    // Installing a filter drops whatever is queued: done once, before anything that matters
    // can be waiting there.
    if (!SDL_GetEventFilter(&filter, &data) || filter != FilterEvent) {
        SDL_SetEventFilter(FilterEvent, nullptr);
    }
}

void WatchWindow(SDL_Window* window) {
    g_windowState.frontUntilTold = true;
    g_windowState.focusArriving = false;
    InstallEventFilter();
    WatchWindowSystem(window);
    WatchScreenChanges(window);
}

void StopWatchingWindow() {
    SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
    StopWatchingScreenChanges();
    g_windowState.frontUntilTold = false;
    g_windowState.focusArriving = false;
}
