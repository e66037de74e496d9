// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the memory game shows: the turning background, the win animation, the jigsaw pieces,
// the logo and each card's picture or face-down mark.
#include "scenes/memory/MemoryGameState.h"

#include "graphics/KGraphic.h"
#include "scenes/shared/PuzzlePieces.h"
#include "scenes/shared/SceneDrawing.h"

#include <cmath>

namespace {

float BreathingZoom() {
    return std::cos(g_memoryTimers.hoverPhase) * 0.1f + 1.0f;
}

void DrawPiece(int position) {
    const KPuzzlePieceShape& s = MemoryShapeAt(position);
    const KMemoryPlace& place = g_memoryBoard[position];
    g_memoryPieces->BlitAlpha(s.x1, s.y1, s.x2, s.y2, place.pieceX, place.pieceY, false, false);
}

void DrawFace(int position, const KMemoryPointer& p) {
    const MemoryCard& card = g_memoryCards[position];
    if (!g_memoryFaces || card.alpha <= 0.0f) {
        return;
    }
    const KSceneRect box = MemoryFaceBox(position);
    const float sx = static_cast<float>(kMemoryFaceSize * (card.value % 3));
    const float sy = static_cast<float>(kMemoryFaceSize * (card.value / 3));
    const float size = kMemoryFaceSize;
    if (card.alpha == 1.0f && IsStrictlyInside(box, p.x, p.y)) {
        g_memoryFaces->BlitAlphaRectFx(sx, sy, sx + size, sy + size, box.x1, box.y1, 0.0f,
                                       BreathingZoom(), 1.0f, false, false);
    } else if (card.alpha == 1.0f) {
        g_memoryFaces->BlitAlpha(sx, sy, sx + size, sy + size, box.x1, box.y1, false, false);
    } else {
        // A found pair grows to one and a half times its size while it fades.
        g_memoryFaces->BlitAlphaRectFx(sx, sy, sx + size, sy + size, box.x1, box.y1, 0.0f,
                                       (1.0f - card.alpha) * 0.5f + 1.0f, card.alpha, false, false);
    }
}

void DrawMark(int position, bool breathing) {
    const KSceneRect box = MemoryMarkBox(position);
    const auto x = static_cast<int16_t>(box.x1 + 2);
    if (breathing) {
        g_memoryMark->BlitAlphaRectFx(0, 0, g_memoryMark->GetWidth(), g_memoryMark->GetHeight(), x,
                                      box.y1, 0.0f, BreathingZoom(), 1.0f, false, false);
    } else {
        DrawWholePicture(g_memoryMark, x, box.y1);
    }
}

// A mark breathes while the pointer is over it, its bottom two rows left out.
bool IsOverMark(int position, const KMemoryPointer& p) {
    KSceneRect box = MemoryMarkBox(position);
    box.y2 = static_cast<int16_t>(box.y2 - 2);
    return IsStrictlyInside(box, p.x, p.y);
}

} // namespace

void DrawMemoryBackground() {
    DrawTurningBackground(g_memoryBackground, g_memoryTimers.backgroundAngle);
}

// The mark turns once, grows to five times its size and fades out.
void DrawMemoryWinAnimation() {
    const float t = g_memoryTimers.winTime;
    if (t <= 0.0f || !g_memoryMark) {
        return;
    }
    g_memoryMark->BlitAlphaRectFx(0, 0, g_memoryMark->GetWidth(), g_memoryMark->GetHeight(), 200,
                                  200, 360.0f * t, 5.0f * t, 1.0f - t, false, false);
}

// A matched card's piece fades with it, uncovering the background.
void DrawMemoryPieces() {
    for (int p = 0; p < kMemoryCardCount; ++p) {
        const MemoryCard& card = g_memoryCards[p];
        if (card.state != kCardMatched) {
            DrawPiece(p);
        } else if (card.alpha > 0.0f) {
            KGraphic::SetDrawColor(1.0f, 1.0f, 1.0f, card.alpha);
            DrawPiece(p);
            KGraphic::SetDrawColor(1.0f, 1.0f, 1.0f, 1.0f);
        }
    }
}

void DrawMemoryLogo() {
    DrawWholePicture(g_memoryLogo, 438, 0);
}

void DrawMemoryCard(int position, const KMemoryPointer& pointer) {
    if (g_memoryCards[position].state != kCardFaceDown) {
        DrawFace(position, pointer);
    } else if (g_memoryMark) {
        DrawMark(position, IsOverMark(position, pointer));
    }
}

void DrawMemoryMarksAtRest() {
    if (!g_memoryMark) {
        return;
    }
    for (int position = 0; position < kMemoryCardCount; ++position) {
        if (g_memoryCards[position].state == kCardFaceDown) {
            DrawMark(position, false);
        }
    }
}
