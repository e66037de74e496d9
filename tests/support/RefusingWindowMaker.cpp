// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/RefusingWindowMaker.h"

#include <SDL.h>

KWindowRefusals g_windowRefusals;

SDL_Window* RefusingWindowMaker(const char* title, int x, int y, int width, int height,
                                uint32_t flags) {
    g_windowRefusals.requests.push_back(flags);
    // With count at 2, two calls return null as a failed SDL_CreateWindow does, and the third
    // makes a window; count then stays at 0.
    if (g_windowRefusals.count > 0) {
        --g_windowRefusals.count;
        return nullptr;
    }
    return SDL_CreateWindow(title, x, y, width, height, flags);
}
