// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The four jigsaw piece shapes cut from "data\gfx\musicgame\puzzles.tga", shared by the
// memory game, the music game and the block game's side columns.
#pragma once

#include <cstdint>

struct KPuzzlePieceShape {
    int16_t x1, y1, x2, y2; // source rectangle, x2 and y2 exclusive
    int16_t dy;             // added to the row's y when the piece is drawn
    int16_t advance;        // nominal step to the next piece of a row
};

extern const KPuzzlePieceShape g_puzzlePieceShapes[4];
