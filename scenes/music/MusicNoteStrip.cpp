// The strip of jigsaw pieces along the bottom of the music game: face-down cards for the notes
// still to give, the pulsing card on the next one, the answered animals on the pieces before it.
#include "scenes/music/MusicGameState.h"

#include "scenes/shared/PuzzlePieces.h"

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

// The four shapes repeat along the strip. The position must not be negative, as the remainder
// would then index before the table.
const KPuzzlePieceShape& ShapeAt(int position) {
    return g_puzzlePieceShapes[position % 4];
}

int HalfWidth(const KPuzzlePieceShape& shape) {
    return (shape.x2 - shape.x1) / 2;
}

// dy lifts the shapes at odd positions: 350 - 19 puts their top at y 331.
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
        // Swings between 0.9 and 1.1 as the phase turns.
        float zoom = 1.0f + 0.1f * std::cos(g_musicScene.stripPhase);
        g_musicCard->BlitAlphaRectFx(0, 0, w, h, x, kCardY, 0, zoom, 1.0f, false, false);
    } else {
        g_musicCard->BlitAlpha(0, 0, w, h, x, kCardY, false, false);
    }
}

// The marker kMusicNoAnimal is above the last index, so an empty slot draws nothing. The 64 is
// half of a 128-pixel cell and centres it on the piece.
void DrawAnsweredAnimal(const KPuzzlePieceShape& shape, int16_t pieceX, uint8_t animal) {
    if (!g_musicAnimalsPicture || animal >= kMusicAnimalCount) {
        return;
    }
    float left = 128.0f * animal;
    auto x = static_cast<int16_t>(pieceX + HalfWidth(shape) - 64);
    g_musicAnimalsPicture->BlitAlphaRectFx(left, 0, left + 128, 128, x, kAnimalY, 0, kAnimalZoom,
                                           1.0f, false, false);
}

} // namespace

// At rest on position 0, the first piece is at 320 - 68 = 252 and the next ones at 370, 451 and
// 568; the following left edge, 644, is past the right end, so four are written.
int LayoutNoteStrip(int16_t slideOffset, MusicStripPiece* pieces, int capacity) {
    int count = 0;
    int current = std::max<int>(0, g_musicAnswerCount);
    // The layout itself already holds the offset once and every piece is drawn with it
    // again, so the strip stands twice the offset right of its resting place.
    int currentLeft = kStripCentre - HalfWidth(ShapeAt(current)) + slideOffset;
    int left = currentLeft;
    // The sequence's length is not consulted, so the cards reach the right end even when one note
    // is left. This side is filled first, so a small capacity drops pieces on the left.
    for (int p = current; count < capacity; ++p) {
        pieces[count++] = {static_cast<int16_t>(p), static_cast<int16_t>(left + slideOffset)};
        left += ShapeAt(p).advance;
        if (left > kStripRightEnd) {
            break;
        }
    }
    left = currentLeft;
    for (int p = current - 1; p >= 0 && count < capacity; --p) {
        // A shape's advance leads from it to the piece on its right, so going left subtracts the
        // advance of the piece being placed, not of the one just written.
        left -= ShapeAt(p).advance;
        pieces[count++] = {static_cast<int16_t>(p), static_cast<int16_t>(left + slideOffset)};
        if (left < kStripLeftEnd) {
            break;
        }
    }
    return count;
}

void DrawNoteStrip(int16_t slideOffset) {
    g_musicScene.stripPhase += 0.08f;
    if (g_musicScene.stripPhase > 6.28f) {
        g_musicScene.stripPhase = 0;
    }
    MusicStripPiece pieces[kMusicStripCapacity];
    int count = LayoutNoteStrip(slideOffset, pieces, kMusicStripCapacity);
    for (int i = 0; i < count; ++i) {
        const MusicStripPiece& piece = pieces[i];
        const KPuzzlePieceShape& shape = ShapeAt(piece.position);
        DrawPiece(shape, piece.x);
        if (piece.position >= g_musicAnswerCount) {
            DrawCard(shape, piece.x, piece.position == g_musicAnswerCount);
        } else {
            // The count rises only on right answers, so for the positions before it the sequence
            // holds the animals the player gave.
            DrawAnsweredAnimal(shape, piece.x, MusicSequenceAt(piece.position));
        }
    }
}
