// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The tic-tac-toe board, timers and objects, shared by the scene's own files and its tests.
// The board and the timers live for the whole run: entering the scene starts a new game but
// keeps the end countdown. The scene's entry points are in TicTacToe.h.
#pragma once

#include <cstdint>
#include <memory>

class KAudioTrack;
class KGraphic;

constexpr int kTicTacToeCells = 9;
constexpr int16_t kOwnerNone = 0;
constexpr int16_t kOwnerPlayer = 1;
constexpr int16_t kOwnerComputer = 2;

struct TicTacToeCell {
    int16_t owner;
    float phase;  // radians, rocks the mark
    float zoom;   // 0 to 0.8
    float alpha;  // 0 to 1
    float growth; // change of zoom per frame
};

struct KTicTacToeTimers {
    float backgroundAngle = 0;
    float dogPhase = 0;
    bool endFlag = false;
    int16_t endCountdown = 0;
    int32_t computerDelay = 0;
};

// Cell i is in column i / 3 and row i % 3.
extern TicTacToeCell g_ticTacToeCells[kTicTacToeCells];
extern bool g_playerToMove;
extern KTicTacToeTimers g_ticTacToeTimers;

// The objects the scene holds while it runs; empty slots otherwise.
extern std::unique_ptr<KGraphic> g_ticTacToeBackground;
extern std::unique_ptr<KGraphic> g_ticTacToePanel;
extern std::unique_ptr<KGraphic> g_ticTacToeMarks;
extern std::unique_ptr<KGraphic> g_ticTacToeCorner;
extern std::unique_ptr<KGraphic> g_ticTacToeDog;
extern std::unique_ptr<KAudioTrack> g_ticTacToeMusic;
// A mark is placed, by either side.
extern std::unique_ptr<KAudioTrack> g_ticTacToeClick;
// A click on a taken cell, and a draw.
extern std::unique_ptr<KAudioTrack> g_ticTacToeTaken;
extern std::unique_ptr<KAudioTrack> g_ticTacToeComputerWins;
// The player wins; also every new game.
extern std::unique_ptr<KAudioTrack> g_ticTacToePlayerWins;

// The rules (TicTacToeRules.cpp).
void NewTicTacToeGame();
// The background's turn and the dog's rocking, one frame on.
void TurnTicTacToeClocks();
// One frame of every mark's animation, empty cells' phases included.
void UpdateTicTacToeCells();
void PlayerTakesCell(int cell);
void ComputerMove();
bool HasLine(int16_t owner);
bool IsBoardFull();
// A line or a full board ends the game, with the sound of its end.
bool CheckTicTacToeEnd();
// One frame of the end: the marks fade in its last 80 frames, then a new game starts.
void RunEndCountdown();
// The pointer is inside the cell's box, off its border.
bool IsPointerInCell(int16_t x, int16_t y, int cell);

// The drawing (TicTacToeDraw.cpp).
// The star background, the panel, the corner and the rocking dog.
void DrawTicTacToeDecor();
// The grid lines and the marks.
void DrawTicTacToeBoard();
