// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Random.h"

namespace {
// Only the main thread draws numbers; until the first seeding the sequence starts from 1.
uint32_t g_randomState = 1;
} // namespace

int RandomInt() {
    g_randomState = g_randomState * 1103515245u + 12345u;
    return static_cast<int>((g_randomState >> 16) & 0x7FFF);
}

void SeedRandom(uint32_t seed) {
    g_randomState = seed;
}
