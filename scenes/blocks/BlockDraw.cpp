// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the block game shows: the drifting background, the two columns of jigsaw pieces at the
// screen's edges and the rocking blocks.
#include "scenes/blocks/BlockGameState.h"

#include "graphics/KGraphic.h"
#include "scenes/shared/SceneDrawing.h"

#include <cmath>

namespace {

constexpr int kSidePieceCount = 6;
constexpr int kSidePieceStep = 136;

struct SourceRect {
    float x1, y1, x2, y2;
};
// The two interlocking shapes of the side columns, cut from the shared puzzle picture.
constexpr SourceRect kSideShapeA = {1, 0, 99, 136};
constexpr SourceRect kSideShapeB = {157, 120, 256, 256};

int16_t Truncate(float value) {
    return static_cast<int16_t>(static_cast<int>(value));
}

} // namespace

void DrawBlockBackground() {
    if (g_blockBackground) {
        g_blockBackground->BlitTiled(0, Truncate(g_blockBackgroundScroll), 1024, 1024, 2.0f, 0.0f);
    }
}

void DrawBlockSideColumns() {
    if (!g_blockPieces) {
        return;
    }
    for (int i = 0; i < kSidePieceCount; ++i) {
        const SourceRect& shape = (i % 2 == 1) ? kSideShapeA : kSideShapeB;
        const int16_t y = static_cast<int16_t>(Truncate(g_blockSideScroll) + kSidePieceStep * i);
        g_blockPieces->BlitAlpha(shape.x1, shape.y1, shape.x2, shape.y2, -60, y, false, false);
        g_blockPieces->BlitAlpha(shape.x1, shape.y1, shape.x2, shape.y2, 600, y, false, false);
    }
}

float BlockDrawAngle(const BlockCell& cell) {
    float angle = cell.wobble * std::sin(cell.phase);
    // A matched block jumps a quarter turn and turns back as it fades.
    if (cell.alpha != 1.0f) {
        angle += 100.0f * cell.alpha;
    }
    return angle;
}

void DrawBlock(const BlockCell& cell, int16_t bx, int16_t by) {
    if (cell.selected) {
        DrawWholePicture(g_blockSelection, static_cast<int16_t>(bx - 4), by);
    }
    if (cell.alpha <= 0.0f || !g_blockAnimals) {
        return;
    }
    const float sx = static_cast<float>(9 + 84 * (cell.animal % 7));
    const float sy = static_cast<float>(2 + 83 * (cell.animal / 7));
    g_blockAnimals->BlitAlphaRectFx(sx, sy, sx + kBlockWidth, sy + kBlockHeight, bx, by,
                                    BlockDrawAngle(cell), 1.0f, cell.alpha, false, false);
}
