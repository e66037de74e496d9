// The memory game's board, state and objects, visible to its tests.
#pragma once

#include "scenes/shared/SceneRect.h"

#include <cstdint>
#include <memory>

class KAudioTrack;
class KGraphic;

struct MemoryCard {
    int32_t value; // picture number 0 to 7
    uint8_t state; // kCardFaceUp, kCardFaceDown or kCardMatched
    // 1.0 until the card is matched, then lowered every frame; it may run below zero.
    float alpha;
};

constexpr uint8_t kCardFaceUp = 0;
constexpr uint8_t kCardFaceDown = 1;
constexpr uint8_t kCardMatched = 2;

constexpr int kMemoryCardCount = 16;
// Position p lies in row p / 4 and column p % 4.
extern MemoryCard g_memoryCards[kMemoryCardCount];

constexpr int16_t kMemoryPlaying = 0;
constexpr int16_t kMemoryPairFound = 1;
constexpr int16_t kMemoryWon = 2;
extern int16_t g_memoryState;

// Zero at program start and kept between visits.
struct KMemoryTimers {
    int32_t pauseCounter = 0; // frames of the pause after a found pair
    float winTime = 0.0f;     // 0 to 1 through the win animation
    float backgroundAngle = 0.0f;
    float hoverPhase = 0.0f;
    bool clickLatch = false; // the button was down on the previous frame
};
extern KMemoryTimers g_memoryTimers;

constexpr int32_t kMemoryPauseFrames = 100;

// Which jigsaw shape (g_puzzlePieceShapes) each position has.
extern const uint8_t g_memoryBoardShapes[kMemoryCardCount];

// Where a position's piece is drawn (its shape's vertical offset already applied) and the
// origin its picture and face-down mark are centred from.
struct KMemoryPlace {
    int16_t pieceX, pieceY;
    int16_t cellX, cellY;
};
extern const KMemoryPlace g_memoryBoard[kMemoryCardCount];

constexpr int16_t kMemoryFaceSize = 80;
// The 80 by 80 box a position's picture is drawn in.
KSceneRect MemoryFaceBox(int position);
// The click box of a position's face-down mark, for a mark picture of the given size; the
// mark itself is drawn at (x1 + 2, y1).
KSceneRect MemoryMarkBox(int position, float markWidth, float markHeight);

extern std::unique_ptr<KGraphic> g_memoryBackground;
extern std::unique_ptr<KGraphic> g_memoryPieces;
extern std::unique_ptr<KGraphic> g_memoryFaces;
extern std::unique_ptr<KGraphic> g_memoryLogo;
extern std::unique_ptr<KGraphic> g_memoryMark;
extern std::unique_ptr<KAudioTrack> g_memoryClick1;
extern std::unique_ptr<KAudioTrack> g_memoryClick2;
extern std::unique_ptr<KAudioTrack> g_memoryBon;
extern std::unique_ptr<KAudioTrack> g_memoryBonSlide;
