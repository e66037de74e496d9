/*
 * Draws the memory game's cards and turns a face-down card when it is pressed. DrawMemoryCards
 * reads the pointer once a frame, then for each position handles the press before drawing, so the
 * drawing uses the state the press left. Face-down cards show the mark and the others their
 * picture. The click latch and the hover phase in g_memoryTimers carry over between frames, while
 * DrawMemoryMarksAtRest touches neither.
 */
#include "audio/KAudioTrack.h"
#include "graphics/KGraphic.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "scenes/memory/MemoryGame.h"
#include "scenes/memory/MemoryGameState.h"
#include "scenes/shared/SceneDrawing.h"
#include "scenes/shared/SceneSound.h"

#include <cmath>

namespace {

struct KPointer {
    int16_t x, y;
    bool buttonDown;
};

bool IsInside(const KSceneRect& r, const KPointer& p) {
    return IsStrictlyInside(r, p.x, p.y);
}

// Swings between 0.9 and 1.1. The phase is shared, so whatever breathes does so in step.
float BreathingZoom() {
    return std::cos(g_memoryTimers.hoverPhase) * 0.1f + 1.0f;
}

// Without a mark picture the sizes are 0, which shrinks the press box to nothing.
float MarkWidth() {
    return g_memoryMark ? g_memoryMark->GetWidth() : 0.0f;
}
float MarkHeight() {
    return g_memoryMark ? g_memoryMark->GetHeight() : 0.0f;
}

// One press turns at most one card: the latch holds until the button is released.
void HandlePress(int position, const KPointer& p) {
    MemoryCard& card = g_memoryCards[position];
    if (card.state == kCardMatched || !p.buttonDown || g_memoryTimers.clickLatch ||
        !IsInside(MemoryMarkBox(position, MarkWidth(), MarkHeight()), p)) {
        return;
    }
    // Taken even by a card that is already face up, so that press is used up without a sound or a
    // turn. A matched card leaves the latch free.
    g_memoryTimers.clickLatch = true;
    if (card.state != kCardFaceDown) {
        return;
    }
    PlaySceneSound(RandomInt() % 2 == 0 ? g_memoryClick1 : g_memoryClick2);
    RevealMemoryCard(position);
}

void DrawFace(int position, const KPointer& p) {
    const MemoryCard& card = g_memoryCards[position];
    if (!g_memoryFaces || card.alpha <= 0.0f) {
        return;
    }
    const KSceneRect box = MemoryFaceBox(position);
    // The picture sheet has three faces to a row: value 7 is column 1, row 2.
    const float sx = static_cast<float>(kMemoryFaceSize * (card.value % 3));
    const float sy = static_cast<float>(kMemoryFaceSize * (card.value / 3));
    const float size = kMemoryFaceSize;
    if (card.alpha == 1.0f && IsInside(box, p)) {
        g_memoryFaces->BlitAlphaRectFx(sx, sy, sx + size, sy + size, box.x1, box.y1, 0.0f,
                                       BreathingZoom(), 1.0f, false, false);
    } else if (card.alpha == 1.0f) {
        g_memoryFaces->BlitAlpha(sx, sy, sx + size, sy + size, box.x1, box.y1, false, false);
    } else if (card.alpha < 1.0f) {
        // A found pair grows to one and a half times its size while it fades.
        g_memoryFaces->BlitAlphaRectFx(sx, sy, sx + size, sy + size, box.x1, box.y1, 0.0f,
                                       (1.0f - card.alpha) * 0.5f + 1.0f, card.alpha, false, false);
    }
}

// The mark picture must be loaded; both callers check it first.
void DrawMark(int position, bool breathing) {
    const float w = MarkWidth();
    const float h = MarkHeight();
    const KSceneRect box = MemoryMarkBox(position, w, h);
    // The mark is drawn two pixels right of the box that presses are tested against.
    const int16_t x = static_cast<int16_t>(box.x1 + 2);
    if (breathing) {
        g_memoryMark->BlitAlphaRectFx(0, 0, w, h, x, box.y1, 0.0f, BreathingZoom(), 1.0f, false,
                                      false);
    } else {
        DrawWholePicture(g_memoryMark, x, box.y1);
    }
}

// A mark breathes while the pointer is over it, its bottom two rows left out.
bool IsOverMark(int position, const KPointer& p) {
    // Only the hover box is cut; a press on those two rows still turns the card.
    KSceneRect box = MemoryMarkBox(position, MarkWidth(), MarkHeight());
    box.y2 = static_cast<int16_t>(box.y2 - 2);
    return IsInside(box, p);
}

} // namespace

void DrawMemoryCards() {
    KMemoryTimers& t = g_memoryTimers;
    t.hoverPhase += 0.1f;
    // The phase returns to 0 after 63 steps of 0.1, close enough to a full circle that the zoom
    // does not visibly jump.
    if (t.hoverPhase > 6.28f) {
        t.hoverPhase = 0.0f;
    }
    const KPointer p{static_cast<int16_t>(GetMouseX()), static_cast<int16_t>(GetMouseY()),
                     IsMouseButtonDown()};
    for (int position = 0; position < kMemoryCardCount; ++position) {
        HandlePress(position, p);
        if (g_memoryCards[position].state != kCardFaceDown) {
            DrawFace(position, p);
        } else if (g_memoryMark) {
            DrawMark(position, IsOverMark(position, p));
        }
    }
    // Set wherever the button is down, on a card or not, so a press counts on its first frame only
    // and dragging a held button onto a card does not turn it.
    t.clickLatch = p.buttonDown;
}

// Reads no input and leaves the phase alone, so the marks stand still at their normal size.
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
