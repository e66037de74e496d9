// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard scancodes (SDL_Scancode values) each key index of g_keyTable answers to.
#pragma once

#include <cstdint>

// Fills up to two scancodes and returns how many; 0 for an index outside the table.
int KeyScancodes(uint8_t keyIndex, int scancodes[2]);
