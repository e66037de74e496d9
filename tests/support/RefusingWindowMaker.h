// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A window maker for SetWindowCreator that refuses the first requests, so that each failure
// of the window's creation can be tried on the headless driver.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;

struct KWindowRefusals {
    // How many of the next requests are refused; the rest go to SDL_CreateWindow.
    int count = 0;
    // The flags of every request, refused or not.
    std::vector<uint32_t> requests;
};
extern KWindowRefusals g_windowRefusals;

SDL_Window* RefusingWindowMaker(const char* title, int x, int y, int width, int height,
                                uint32_t flags);
