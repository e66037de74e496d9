// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The memory game's board, state, objects and inner steps, shared by the scene's own files and
// its tests. The scene's entry points are in MemoryGame.h.
#pragma once

#include "scenes/shared/SceneRect.h"

#include <cstdint>
#include <memory>

class KAudioTrack;
class KGraphic;
struct KPuzzlePieceShape;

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
// The board's layout (MemoryBoard.cpp).
const KPuzzlePieceShape& MemoryShapeAt(int position);
// The 80 by 80 box a position's picture is drawn in.
KSceneRect MemoryFaceBox(int position);
// The click box of a position's face-down mark, for a mark picture of the given size; the
// mark itself is drawn at (x1 + 2, y1).
KSceneRect MemoryMarkBox(int position, float markWidth, float markHeight);
// The same for the mark picture the scene holds (no size while it has none).
KSceneRect MemoryMarkBox(int position);

extern std::unique_ptr<KGraphic> g_memoryBackground;
extern std::unique_ptr<KGraphic> g_memoryPieces;
extern std::unique_ptr<KGraphic> g_memoryFaces;
extern std::unique_ptr<KGraphic> g_memoryLogo;
extern std::unique_ptr<KGraphic> g_memoryMark;
extern std::unique_ptr<KAudioTrack> g_memoryClick1;
extern std::unique_ptr<KAudioTrack> g_memoryClick2;
extern std::unique_ptr<KAudioTrack> g_memoryBon;
extern std::unique_ptr<KAudioTrack> g_memoryBonSlide;

// The pointer as a frame reads it once.
struct KMemoryPointer {
    int16_t x, y;
    bool buttonDown;
};

// The rules (MemoryRules.cpp).
// Resets and shuffles the cards; the scene state and its timers are left alone.
void DealMemoryCards();
void TurnMemoryBackground();
// One frame of the scene state: the pair check while playing, the pause after a found pair,
// the win animation and the deal that ends it.
void UpdateMemoryState();
// The playing state: compares the two cards shown and notices the end of a deal.
void CheckRevealedPair();
// A matched card's opacity falls by one frame's step, its piece and picture with it.
void FadeMatchedCards();
KMemoryPointer ReadMemoryPointer();
void TurnMemoryHoverPhase();
// A press on a position's mark turns the card when it lies face down and a new press began.
void TakeMemoryPress(int position, const KMemoryPointer& pointer);
// Turns the card at a position (0 to 15) face up, first turning back a pair still shown.
void RevealMemoryCard(int position);

// The drawing (MemoryDraw.cpp).
void DrawMemoryBackground();
void DrawMemoryWinAnimation();
void DrawMemoryPieces();
void DrawMemoryLogo();
// The card's picture, or its face-down mark, breathing under the pointer.
void DrawMemoryCard(int position, const KMemoryPointer& pointer);
// Every face-down mark still, taking no input: the frame of a fresh deal by F4.
void DrawMemoryMarksAtRest();
