// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scenes/shared/PuzzlePieces.h"

const KPuzzlePieceShape g_puzzlePieceShapes[4] = {
    {119, 0, 256, 98, 0, 118},
    {157, 120, 256, 256, -19, 81},
    {0, 158, 136, 256, 0, 117},
    {0, 0, 98, 137, -19, 76},
};
