// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A private data folder for the slide game's tests: small solid pictures of known sizes and
// colours, so the board's layout and what is drawn can be checked exactly.
#pragma once

#include "tests/support/DataFolder.h"

// Animal pictures are all this size, so pitch = 250 and position 0 starts at board x -280.
constexpr int kTestAnimalWidth = 200;
constexpr int kTestAnimalHeight = 160;

// The colour (0xRRGGBB) of animal picture i.
unsigned TestAnimalColour(int animal);
// The background's colour.
constexpr unsigned kTestBackgroundColour = 0x202020;

class KSlideTestData : public KDataFolder {
  public:
    // Writes every picture the game loads; the data paths point at them while it lives.
    KSlideTestData();
    // Links the game's sounds and music from the real data folder; false when any is absent.
    bool LinkRealSounds();
};
