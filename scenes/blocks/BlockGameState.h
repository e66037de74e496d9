// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The block game's board, level table and objects, shared by the scene's own files and its
// tests. The scene's entry points are in BlockGame.h.
#pragma once

#include <cstdint>
#include <memory>

class KGraphic;
class KAudioTrack;

constexpr int kBlockRowCount = 7;
constexpr int kBlockSlotCount = 7;
constexpr int kBlockAnimalCount = 35;
// The animal value of an empty slot: never drawn, never clickable.
constexpr int16_t NoBlock = 35;

// The block's size on screen and in the animals picture.
constexpr int kBlockWidth = 82;
constexpr int kBlockHeight = 83;
// Rows wait above the screen at this y; a row has fully entered at y 0.
constexpr float kBlockRowStartY = -98.0f;
// A row below this y has left the screen and is dealt again at the top.
constexpr float kBlockRowRecycleY = 587.0f;
constexpr float kBlockConveyorSpeed = 0.5f;
// Subtracted from a matched block's alpha each frame.
constexpr float kBlockFadeStep = 0.04f;

struct BlockCell {
    int16_t animal;   // 0 to 34, or NoBlock
    bool selected;    // chosen by the player
    int32_t x;        // left edge on screen: 14 + 89 x slot
    float phase;      // rocking phase, radians
    float phaseSpeed; // added to the phase each frame
    float wobble;     // rocking amplitude, degrees
    float alpha;      // 1 while live; below 1 while fading; 0 or less once gone
};

struct BlockRow {
    float y; // top edge of the row's blocks
    BlockCell cells[kBlockSlotCount];
    bool active; // the row moves and is drawn
};

struct BlockLevel {
    int16_t blocks; // how many of a row's 100 draws hold a block; 0 ends the table
    int16_t kinds;  // animals 0 to kinds - 1 appear
    int16_t pause;  // frames the conveyor stops each time a row has fully entered
    int16_t streak; // one more than the consecutive pairs that raise the level
};

extern const BlockLevel g_blockLevels[];

extern BlockRow g_blockRows[kBlockRowCount];
// Kept for the whole run; only F4 sends it back to 0.
extern int32_t g_blockLevel;
extern int32_t g_blockPause;
// Consecutive matched pairs; kept for the whole run, F4 included.
extern int16_t g_blockStreak;
extern float g_blockBackgroundScroll;
extern float g_blockSideScroll;
// The mouse button as it was on the previous frame: a click is its release.
extern bool g_blockButtonWasDown;

extern std::unique_ptr<KGraphic> g_blockBackground;
extern std::unique_ptr<KGraphic> g_blockSelection;
extern std::unique_ptr<KGraphic> g_blockAnimals;
extern std::unique_ptr<KGraphic> g_blockPieces;
extern std::unique_ptr<KAudioTrack> g_blockClick1;
extern std::unique_ptr<KAudioTrack> g_blockClick2;
extern std::unique_ptr<KAudioTrack> g_blockPairSound;

// The rules (BlockBoard.cpp).
void InitBlockGame();
void InitBlockRow(int row);
void NextBlockLevel();
void ClickBlock(int row, int slot);
void UpdateBlocks();
void CheckBlockMatch(int row, int slot);
// The distance every active row moves down this frame.
float AdvanceBlockConveyor();
// One frame of the background's and the side columns' upward drift.
void ScrollBlockBackgrounds();
// One frame of a block's rocking.
void RockBlock(BlockCell& cell);
// The block's click box holds the pointer, its edges included.
bool IsBlockUnder(int mx, int my, int bx, int by);

// The drawing (BlockDraw.cpp).
void DrawBlockBackground();
void DrawBlockSideColumns();
// The block at (bx, by), with its selection frame when it is selected.
void DrawBlock(const BlockCell& cell, int16_t bx, int16_t by);
// The turn of a block in degrees: its rocking, plus a quarter turn undone as it fades.
float BlockDrawAngle(const BlockCell& cell);
