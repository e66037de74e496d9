// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The taquin's board and timers, shared by the scene and its tests. Everything lives for
// the whole run: entering the scene shuffles the board but keeps the rest.
#pragma once

#include <cstdint>

constexpr int kTaquinSlots = 9;
constexpr int16_t kTaquinHole = 8;
constexpr int16_t kTaquinOriginX = 270;
constexpr int16_t kTaquinOriginY = 90;

struct TaquinSlot {
    int16_t tile;             // 0 to 7, or kTaquinHole
    int16_t srcX, srcY;       // the tile's corner in the puzzle picture
    int16_t screenX, screenY; // where the slot's tile is drawn
    int16_t stepX, stepY;     // slide direction of the tile entering the slot
};

struct KTaquinTimers {
    float backgroundAngle = 0;
    int32_t winCountdown = 0;
    float winZoomTerm = 0;
    float winOpacity = 0;
    float winAngle = 0;
};

extern TaquinSlot g_taquinSlots[kTaquinSlots];
extern int32_t g_taquinShuffleLength;
extern bool g_taquinShuffling;
extern KTaquinTimers g_taquinTimers;

void ShuffleTaquin();
void TryMoveTaquinTile(int slot, bool animate);
void SwapTaquinSlots(int tileSlot, int holeSlot, bool animate);
// Every tile in its own slot, and nothing sliding.
bool IsTaquinSolved();
bool IsTaquinSliding();
