// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The game window's icon, shown by the window manager and the task bar.
#pragma once

#include <cstdint>

// Gives the game window the picture (RGBA, top row first); does nothing before the window
// exists or for an empty picture.
void SetGameWindowIcon(int width, int height, const uint8_t* rgba);
