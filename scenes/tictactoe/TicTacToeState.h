// The tic-tac-toe board and timers, shared by the scene and its tests. Everything lives for
// the whole run: entering the scene starts a new game but keeps the end countdown.
#pragma once

#include <cstdint>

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

void NewTicTacToeGame();
void DrawTicTacToeBoard();
void UpdateTicTacToeCell(int cell);
void PlayerTakesCell(int cell);
void ComputerMove();
bool HasLine(int16_t owner);
bool IsBoardFull();
bool CheckTicTacToeEnd();

// Which sound the scene played last, for tests: the sounds themselves are silent there.
enum class KTicTacToeSound { None, Click, Taken, ComputerWins, PlayerWins };
KTicTacToeSound LastTicTacToeSound();
