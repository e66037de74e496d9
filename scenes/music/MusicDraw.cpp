// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the music game shows: the turning background, the logo, the five animals rocking or
// spinning, the arrow, and the strip of jigsaw pieces along the bottom: face-down cards for
// the notes still to give, the pulsing card on the next one, the answered animals before it.
#include "scenes/music/MusicGameState.h"

#include "scenes/shared/PuzzlePieces.h"
#include "scenes/shared/SceneDrawing.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kStripCentre = 320;
constexpr int kStripRightEnd = 640;
constexpr int kStripLeftEnd = -136;
constexpr int kPieceY = 350;
constexpr int kCardY = 360;
constexpr int kAnimalY = 335;
constexpr float kAnimalZoom = 0.7f;
constexpr int kFarmY = 155;
constexpr int kFarmStep = 126;

const KPuzzlePieceShape& ShapeAt(int position) {
    return g_puzzlePieceShapes[position % 4];
}

int HalfWidth(const KPuzzlePieceShape& shape) {
    return (shape.x2 - shape.x1) / 2;
}

void DrawPiece(const KPuzzlePieceShape& shape, int16_t x) {
    if (g_musicPieces) {
        g_musicPieces->BlitAlpha(shape.x1, shape.y1, shape.x2, shape.y2, x,
                                 static_cast<int16_t>(kPieceY + shape.dy), false, false);
    }
}

void DrawCard(const KPuzzlePieceShape& shape, int16_t pieceX, bool pulsing) {
    if (!g_musicCard) {
        return;
    }
    float w = g_musicCard->GetWidth();
    float h = g_musicCard->GetHeight();
    auto x = static_cast<int16_t>(pieceX + 3 + HalfWidth(shape) - static_cast<int>(w * 0.5f));
    if (pulsing) {
        float zoom = 1.0f + 0.1f * std::cos(g_musicScene.stripPhase);
        g_musicCard->BlitAlphaRectFx(0, 0, w, h, x, kCardY, 0, zoom, 1.0f, false, false);
    } else {
        g_musicCard->BlitAlpha(0, 0, w, h, x, kCardY, false, false);
    }
}

void DrawAnsweredAnimal(const KPuzzlePieceShape& shape, int16_t pieceX, uint8_t animal) {
    if (!g_musicAnimalsPicture || animal >= kMusicAnimalCount) {
        return;
    }
    float left = 128.0f * animal;
    auto x = static_cast<int16_t>(pieceX + HalfWidth(shape) - 64);
    g_musicAnimalsPicture->BlitAlphaRectFx(left, 0, left + 128, 128, x, kAnimalY, 0, kAnimalZoom,
                                           1.0f, false, false);
}

// At rest the animals rock gently; during the spins of a stage's end they turn together, or
// in alternating directions after a wrong answer.
void DrawAnimals() {
    if (!g_musicAnimalsPicture) {
        return;
    }
    float sign = 1.0f;
    for (int i = 0; i < kMusicAnimalCount; ++i) {
        const MusicAnimal& animal = g_musicAnimals[i];
        float angle = MusicRockingAngle(animal);
        float alpha = 1.0f;
        if (g_musicScene.spinAngle != 0) {
            if (g_musicState == kMusicWrongAnswer) {
                sign = -sign;
            }
            angle = sign * g_musicScene.spinAngle;
            alpha = g_musicScene.fade;
        }
        const float left = 128.0f * animal.cell;
        g_musicAnimalsPicture->BlitAlphaRectFx(left, 0, left + 128, 128,
                                               static_cast<int16_t>(kFarmStep * i), kFarmY, angle,
                                               animal.zoom, alpha, false, false);
    }
}

void DrawNoteStrip() {
    MusicStripPiece pieces[kMusicStripCapacity];
    int count = LayoutNoteStrip(g_musicSlide, pieces, kMusicStripCapacity);
    for (int i = 0; i < count; ++i) {
        const MusicStripPiece& piece = pieces[i];
        const KPuzzlePieceShape& shape = ShapeAt(piece.position);
        DrawPiece(shape, piece.x);
        if (piece.position >= g_musicAnswerCount) {
            DrawCard(shape, piece.x, piece.position == g_musicAnswerCount);
        } else {
            DrawAnsweredAnimal(shape, piece.x, MusicSequenceAt(piece.position));
        }
    }
}

} // namespace

int LayoutNoteStrip(int16_t slideOffset, MusicStripPiece* pieces, int capacity) {
    int count = 0;
    int current = std::max<int>(0, g_musicAnswerCount);
    // The layout itself already holds the offset once and every piece is drawn with it
    // again, so the strip stands twice the offset right of its resting place.
    int currentLeft = kStripCentre - HalfWidth(ShapeAt(current)) + slideOffset;
    int left = currentLeft;
    for (int p = current; count < capacity; ++p) {
        pieces[count++] = {static_cast<int16_t>(p), static_cast<int16_t>(left + slideOffset)};
        left += ShapeAt(p).advance;
        if (left > kStripRightEnd) {
            break;
        }
    }
    left = currentLeft;
    for (int p = current - 1; p >= 0 && count < capacity; --p) {
        left -= ShapeAt(p).advance;
        pieces[count++] = {static_cast<int16_t>(p), static_cast<int16_t>(left + slideOffset)};
        if (left < kStripLeftEnd) {
            break;
        }
    }
    return count;
}

void DrawMusicGame() {
    DrawTurningBackground(g_musicBackground, g_musicScene.backgroundAngle);
    DrawWholePicture(g_musicLogo, 0, 0);
    DrawNoteStrip();
    DrawAnimals();
    DrawWholePicture(g_musicArrow, 265, 270);
}
