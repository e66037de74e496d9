// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules of tic-tac-toe against a computer that picks any empty cell: turns, lines, the
// end of a game, and the animation of the marks.
#include "scenes/tictactoe/TicTacToeState.h"

#include "platform/Clock.h"
#include "platform/Random.h"
#include "scenes/shared/SceneClock.h"
#include "scenes/shared/SceneRect.h"
#include "scenes/shared/SceneSound.h"

#include <cmath>

// Keeps the nine-cell board and moves it on frame by frame. A placed mark gets an owner and a
// positive growth, which UpdateTicTacToeCells turns into zoom and opacity until growth is back at
// 0. The turn passes to the computer in PlayerTakesCell and back in ComputerMove.
// CheckTicTacToeEnd finds the end and sets the loser's marks shrinking; RunEndCountdown then fades
// the board and starts a new game.
TicTacToeCell g_ticTacToeCells[kTicTacToeCells] = {};
bool g_playerToMove = true;
KTicTacToeTimers g_ticTacToeTimers;

namespace {

// The columns, the rows and the diagonals.
const int kLines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                          {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};

void SetGrowthOf(int16_t owner, float growth) {
    for (TicTacToeCell& cell : g_ticTacToeCells) {
        if (cell.owner == owner) {
            cell.growth = growth;
        }
    }
}

// The sign of growth picks the direction, and 0 leaves the size alone. At 0.04 a mark needs about
// 20 frames to reach zoom 0.8 but is opaque after about 10. Growth is cleared at either end, which
// ComputerMove relies on to know that the board is still.
void UpdateCell(TicTacToeCell& cell) {
    TurnDecoration(cell.phase, 0.05f, 6.28f);
    cell.zoom += cell.growth;
    if (cell.growth > 0) {
        cell.alpha = std::fmin(cell.alpha + 0.11f, 1.0f);
        if (cell.zoom >= 0.8f) {
            cell.zoom = 0.8f;
            cell.alpha = 1.0f;
            cell.growth = 0;
        }
    } else if (cell.growth < 0) {
        cell.alpha = std::fmax(cell.alpha - 0.11f, 0.0f);
        if (cell.zoom <= 0) {
            cell.zoom = 0;
            cell.alpha = 0;
            cell.growth = 0;
        }
    }
}

} // namespace

void NewTicTacToeGame() {
    SeedRandom(GetTicks());
    for (TicTacToeCell& cell : g_ticTacToeCells) {
        cell.owner = kOwnerNone;
        // A separate random angle for each cell, so that the marks do not all rock in step.
        cell.phase = static_cast<float>(RandomInt() % 628) / 100.0f;
        cell.zoom = 0;
        cell.alpha = 0;
        cell.growth = 0;
    }
    g_playerToMove = true;
    PlaySceneSound(g_ticTacToePlayerWins);
}

void TurnTicTacToeClocks() {
    KTicTacToeTimers& t = g_ticTacToeTimers;
    TurnDecoration(t.backgroundAngle, 0.02f, 360.0f);
    TurnDecoration(t.dogPhase, 0.04f, 6.28f);
}

void UpdateTicTacToeCells() {
    for (TicTacToeCell& cell : g_ticTacToeCells) {
        UpdateCell(cell);
    }
}

void PlayerTakesCell(int i) {
    if (!g_playerToMove) {
        return;
    }
    TicTacToeCell& cell = g_ticTacToeCells[i];
    // Tested before the click sound, so a taken cell answers even while that sound plays. Neither
    // refusal passes the turn.
    if (cell.owner != kOwnerNone) {
        if (!IsSceneSoundPlaying(g_ticTacToeTaken)) {
            PlaySceneSound(g_ticTacToeTaken);
        }
        return;
    }
    // The last mark's sound still plays: the click is ignored.
    if (IsSceneSoundPlaying(g_ticTacToeClick)) {
        return;
    }
    PlaySceneSound(g_ticTacToeClick);
    cell.owner = kOwnerPlayer;
    cell.growth = 0.04f;
    g_playerToMove = false;
}

void ComputerMove() {
    KTicTacToeTimers& t = g_ticTacToeTimers;
    for (const TicTacToeCell& cell : g_ticTacToeCells) {
        if (cell.growth != 0) {
            // Restarted on every frame in which a mark still grows or shrinks, so the 50 frames of
            // waiting count from the moment the board is still.
            t.computerDelay = 50;
            return;
        }
    }
    if (t.computerDelay > 0) {
        --t.computerDelay;
        return;
    }
    int r = RandomInt() % 9;
    // Draws again until the cell is empty, so at least one must be: a full board has to be caught
    // by CheckTicTacToeEnd before this is called.
    while (g_ticTacToeCells[r].owner != kOwnerNone) {
        r = RandomInt() % 9;
    }
    g_ticTacToeCells[r].owner = kOwnerComputer;
    g_ticTacToeCells[r].growth = 0.04f;
    PlaySceneSound(g_ticTacToeClick);
    g_playerToMove = true;
}

bool HasLine(int16_t owner) {
    for (const auto& line : kLines) {
        if (g_ticTacToeCells[line[0]].owner == owner && g_ticTacToeCells[line[1]].owner == owner &&
            g_ticTacToeCells[line[2]].owner == owner) {
            return true;
        }
    }
    return false;
}

bool IsBoardFull() {
    for (const TicTacToeCell& cell : g_ticTacToeCells) {
        if (cell.owner == kOwnerNone) {
            return false;
        }
    }
    return true;
}

bool CheckTicTacToeEnd() {
    // Lines come before the full board, since the ninth mark can complete one and that is a win,
    // not a draw.
    if (HasLine(kOwnerPlayer)) {
        PlaySceneSound(g_ticTacToePlayerWins);
        SetGrowthOf(kOwnerComputer, -0.02f);
        return true;
    }
    if (HasLine(kOwnerComputer)) {
        PlaySceneSound(g_ticTacToeComputerWins);
        SetGrowthOf(kOwnerPlayer, -0.01f);
        return true;
    }
    // A draw sounds like a click on a taken cell.
    if (IsBoardFull()) {
        PlaySceneSound(g_ticTacToeTaken);
        return true;
    }
    return false;
}

void RunEndCountdown() {
    KTicTacToeTimers& t = g_ticTacToeTimers;
    if (--t.endCountdown == 0) {
        t.endFlag = false;
        NewTicTacToeGame();
    }
    if (t.endCountdown <= 80) {
        for (TicTacToeCell& cell : g_ticTacToeCells) {
            // From full opacity 0.015 a frame reaches 0 in about 67 frames, within the last 80.
            // After a new game has just started the alphas are 0 already and stay there.
            cell.alpha -= 0.015f;
            if (cell.alpha < 0) {
                cell.alpha = 0;
            }
        }
    }
}

// Cell 5 is in column 1 and row 2, so its box runs from (360, 290) to (460, 390).
bool IsPointerInCell(int16_t x, int16_t y, int cell) {
    const auto left = static_cast<int16_t>(260 + 100 * (cell / 3));
    const auto top = static_cast<int16_t>(90 + 100 * (cell % 3));
    return IsStrictlyInside(
        {left, top, static_cast<int16_t>(left + 100), static_cast<int16_t>(top + 100)}, x, y);
}
