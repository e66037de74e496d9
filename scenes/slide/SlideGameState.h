// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The slide game's state and inner routines, shared by its source files and its tests.
// Every value lives for the whole run; the member initialisers are the values at program
// start, and entering the scene again sets up the board but keeps the rest.
#pragma once

#include "scenes/shared/SceneRect.h"

#include <array>
#include <cstdint>
#include <memory>

class KAudioTrack;
class KGraphic;

constexpr int kSlidePositions = 5;
constexpr int kSlideMaxBands = 50;
constexpr int16_t kSlideMaxLevel = 8;
constexpr int kSlideButtonCount = 4;
// A band slides this many board pixels per frame.
constexpr int32_t kSlideSpeed = 8;
// The animals' top edge, in board pixels.
constexpr int kSlideBoardTop = 340;

struct KSlideGameState {
    int16_t level = 1;
    int16_t winsAtLevel = 0;
    float boardZoom = 0.5f;
    int16_t target = 0;
    int16_t lastTarget = -1;

    float bandCount = 0;
    int32_t selectedBand = 0;
    // cells[p][b]: the animal whose band b is shown at position p.
    int16_t cells[kSlidePositions][kSlideMaxBands] = {};
    int32_t offset[kSlideMaxBands] = {};
    int32_t velocity[kSlideMaxBands] = {};
    float drop[kSlideMaxBands] = {};

    bool won = false;
    // A band change was made and the keys and buttons have not all been released since.
    bool selectLatch = false;
    // The on-screen button pressed in the previous frame, -1 for none.
    int16_t pressedButton = -1;

    float hintZoom = 0.6f;
    float fade = 1.0f;
    double wobblePhase = 0;
    double wobbleAngle = 0;
    double arrowPhase = 0;
    float buttonPhase = 0;
    float backgroundAngle = 0;
};
extern KSlideGameState g_slideGame;

// The objects the scene holds while it runs; empty slots otherwise.
extern std::unique_ptr<KGraphic> g_slideBackground;
extern std::unique_ptr<KGraphic> g_slidePanel;
extern std::unique_ptr<KGraphic> g_slideSelector;
extern std::unique_ptr<KGraphic> g_slidePointerArrow;
extern std::array<std::unique_ptr<KGraphic>, kSlidePositions> g_slideAnimals;
extern std::unique_ptr<KAudioTrack> g_slideSound;
extern std::unique_ptr<KAudioTrack> g_slideWonSound;
extern std::unique_ptr<KAudioTrack> g_slideBeepSound;

// The board layout, derived from the size of animal picture 0 (board pixels).
struct KSlideLayout {
    float pictureWidth;
    float pictureHeight;
    float bandHeight;
    // The distance between two positions and the length of one slide.
    int32_t pitch;
    // The left edge of position 0.
    int32_t left;
};
KSlideLayout GetSlideLayout();

// The on-screen buttons: each is its own rectangle of the panel picture, drawn in place.
struct KSlideButton {
    int16_t x;
    int16_t y;
};
constexpr int16_t kSlideButtonWidth = 45;
constexpr int16_t kSlideButtonHeight = 50;
extern const KSlideButton g_slideButtons[kSlideButtonCount];
// Button i's rectangle: its source in the panel, its place on screen and its hot spot.
KSceneRect SlideButtonRect(int button);

void SetupSlideBoard(int16_t level);
void ShuffleSlideBoard();
void UpdateSlideBoard(int16_t pressed);
// True when the middle position shows the whole target animal.
bool IsSlideTargetDone();
// While playing, notices the win; once won, fades the board out and then sets up the next
// one, a level higher after every third win.
void UpdateSlideWin();
// The background's turn, the selector's and the buttons' swing, one frame on.
void TurnSlideClocks();
// The on-screen button under the pointer while the mouse button is down, -1 for none.
int16_t FindPressedSlideButton();
// Draws the whole screen (SlideDraw.cpp).
void DrawSlideGame();
