// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The memory game's board layout: which jigsaw shape each position has, where its piece,
// picture and face-down mark stand.
#include "scenes/memory/MemoryGameState.h"

#include "graphics/KGraphic.h"
#include "scenes/shared/PuzzlePieces.h"

const uint8_t g_memoryBoardShapes[kMemoryCardCount] = {
    2, 1, 0, 3, //
    1, 0, 3, 2, //
    0, 1, 2, 3, //
    3, 2, 1, 0, //
};

// The pieces of a row do not advance by exactly their shapes' nominal steps, and on a few
// positions the piece sits a couple of pixels off the cell its picture is centred in.
const KMemoryPlace g_memoryBoard[kMemoryCardCount] = {
    {20, 40, 20, 40},   {137, 21, 137, 40},   {214, 40, 214, 40},   {333, 21, 331, 40},
    {37, 119, 37, 138}, {114, 138, 114, 138}, {233, 119, 231, 138}, {313, 138, 311, 138},
    {16, 236, 20, 236}, {135, 217, 137, 236}, {216, 236, 214, 236}, {333, 217, 331, 236},
    {37, 315, 37, 334}, {117, 334, 117, 334}, {234, 315, 234, 334}, {311, 334, 311, 334},
};

const KPuzzlePieceShape& MemoryShapeAt(int position) {
    return g_puzzlePieceShapes[g_memoryBoardShapes[position]];
}

KSceneRect MemoryFaceBox(int position) {
    const KPuzzlePieceShape& s = MemoryShapeAt(position);
    const int w = s.x2 - s.x1;
    const int h = s.y2 - s.y1;
    const KMemoryPlace& place = g_memoryBoard[position];
    const int left = place.cellX + (w - kMemoryFaceSize) / 2;
    const int top = place.cellY + (h - kMemoryFaceSize) / 2 + s.dy;
    return {static_cast<int16_t>(left), static_cast<int16_t>(top),
            static_cast<int16_t>(left + kMemoryFaceSize),
            static_cast<int16_t>(top + kMemoryFaceSize)};
}

KSceneRect MemoryMarkBox(int position, float markWidth, float markHeight) {
    const KPuzzlePieceShape& s = MemoryShapeAt(position);
    const float w = static_cast<float>(s.x2 - s.x1);
    const float h = static_cast<float>(s.y2 - s.y1);
    const KMemoryPlace& place = g_memoryBoard[position];
    const int mx0 = static_cast<int>(place.cellX + (w - markWidth) / 2.0f);
    const int my0 = static_cast<int>(place.cellY + (h - markHeight) / 2.0f);
    const int top = my0 + s.dy;
    return {static_cast<int16_t>(mx0), static_cast<int16_t>(top),
            static_cast<int16_t>(mx0 + static_cast<int>(markWidth)),
            static_cast<int16_t>(top + static_cast<int>(markHeight))};
}

KSceneRect MemoryMarkBox(int position) {
    const float w = g_memoryMark ? g_memoryMark->GetWidth() : 0.0f;
    const float h = g_memoryMark ? g_memoryMark->GetHeight() : 0.0f;
    return MemoryMarkBox(position, w, h);
}
