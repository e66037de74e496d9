#include "audio/KAudioTrack.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "scenes/memory/MemoryGame.h"
#include "scenes/memory/MemoryGameState.h"
#include "scenes/shared/PuzzlePieces.h"
#include "scenes/shared/SceneSound.h"

#include <utility>

MemoryCard g_memoryCards[kMemoryCardCount];
int16_t g_memoryState = kMemoryPlaying;
KMemoryTimers g_memoryTimers;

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

namespace {

constexpr int kShufflePasses = 10;
constexpr int kSwapsPerPosition = 16;

const KPuzzlePieceShape& ShapeAt(int position) {
    return g_puzzlePieceShapes[g_memoryBoardShapes[position]];
}

int CountFaceUp() {
    int count = 0;
    for (const MemoryCard& card : g_memoryCards) {
        count += card.state == kCardFaceUp ? 1 : 0;
    }
    return count;
}

bool IsBoardCleared() {
    for (const MemoryCard& card : g_memoryCards) {
        if (card.state != kCardMatched || card.alpha > 0.0f) {
            return false;
        }
    }
    return true;
}

} // namespace

KSceneRect MemoryFaceBox(int position) {
    const KPuzzlePieceShape& s = ShapeAt(position);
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
    const KPuzzlePieceShape& s = ShapeAt(position);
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

void DealMemoryCards() {
    for (int p = 0; p < kMemoryCardCount; ++p) {
        g_memoryCards[p] = {p % 8, kCardFaceDown, 1.0f};
    }
    SeedRandom(GetTicks());
    for (int pass = 0; pass < kShufflePasses; ++pass) {
        for (int p = 0; p < kMemoryCardCount; ++p) {
            for (int n = 0; n < kSwapsPerPosition; ++n) {
                const int r = RandomInt() % kMemoryCardCount;
                std::swap(g_memoryCards[p].value, g_memoryCards[r].value);
            }
        }
    }
}

void CheckRevealedPair() {
    MemoryCard* first = nullptr;
    for (MemoryCard& card : g_memoryCards) {
        if (card.state != kCardFaceUp) {
            continue;
        }
        if (first == nullptr) {
            first = &card;
            continue;
        }
        if (card.value == first->value) {
            first->state = kCardMatched;
            card.state = kCardMatched;
            g_memoryState = kMemoryPairFound;
            PlaySceneSound(RandomInt() % 2 == 0 ? g_memoryBon : g_memoryBonSlide);
        }
        break;
    }
    if (IsBoardCleared()) {
        g_memoryState = kMemoryWon;
    }
}

void RevealMemoryCard(int position) {
    if (CountFaceUp() >= 2) {
        for (MemoryCard& card : g_memoryCards) {
            if (card.state == kCardFaceUp) {
                card.state = kCardFaceDown;
            }
        }
    }
    g_memoryCards[position].state = kCardFaceUp;
}
