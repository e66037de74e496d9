// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the tic-tac-toe scene shows: the decor with its rocking dog, the hand-drawn grid and
// the animal marks.
#include "scenes/tictactoe/TicTacToeState.h"

#include "graphics/KGraphic.h"
#include "scenes/shared/SceneDrawing.h"

#include <cmath>

namespace {

struct KGridLine {
    float x1, y1, x2, y2, opacity;
};

// Hand-drawn: the inner lines run past the border by different amounts.
const KGridLine kGridLines[] = {
    {260, 90, 261, 390, 0.9f},  {360, 78, 361, 405, 0.7f},  {460, 85, 461, 399, 0.7f},
    {560, 90, 561, 390, 0.9f},  {260, 90, 560, 91, 0.9f},   {248, 190, 567, 191, 0.7f},
    {242, 290, 572, 291, 0.7f}, {260, 390, 560, 391, 0.9f},
};

} // namespace

void DrawTicTacToeDecor() {
    const KTicTacToeTimers& t = g_ticTacToeTimers;
    DrawTurningBackground(g_ticTacToeBackground, t.backgroundAngle);
    if (g_ticTacToePanel) {
        g_ticTacToePanel->BlitAlpha(0, 0, 200, 250, 0, 0, false, false);
    }
    DrawWholePicture(g_ticTacToeCorner, 0, 310);
    if (g_ticTacToeDog) {
        g_ticTacToeDog->BlitAlphaRectFx(0, 0, 90, g_ticTacToeDog->GetHeight(), 45, 355,
                                        16.0f * std::cos(t.dogPhase), 1.0f, 1.0f, false, false);
    }
}

void DrawTicTacToeBoard() {
    for (const KGridLine& line : kGridLines) {
        KGraphic::DrawFilledRect(line.x1, line.y1, line.x2, line.y2, 1, 1, 1, line.opacity);
    }
    if (!g_ticTacToeMarks) {
        return;
    }
    for (int i = 0; i < kTicTacToeCells; ++i) {
        const TicTacToeCell& cell = g_ticTacToeCells[i];
        if (cell.owner == kOwnerNone) {
            continue;
        }
        // The player's animal is the first cell of the picture, the computer's the second.
        const float sx = cell.owner == kOwnerPlayer ? 0.0f : 128.0f;
        g_ticTacToeMarks->BlitAlphaRectFx(
            sx, 0, sx + 128, 128, static_cast<int16_t>(244 + 100 * (i / 3)),
            static_cast<int16_t>(74 + 100 * (i % 3)), 20.0f * std::cos(cell.phase), cell.zoom,
            cell.alpha, false, false);
    }
}
