// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/WindowIcon.h"

#include "platform/KGameWindow.h"

#include <SDL.h>

void SetGameWindowIcon(int width, int height, const uint8_t* rgba) {
    auto* window = static_cast<SDL_Window*>(KGameWindow::GetWindowHandle());
    if (window == nullptr || rgba == nullptr || width <= 0 || height <= 0) {
        return;
    }
    // SDL only reads the pixels while it copies them into the window's icon property.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon != nullptr) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}
