// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The phases and angles that animate the scenes, moved on by a fixed step each frame.
#pragma once

#include "platform/CalmMode.h"

// Adds the step; once the phase is past a full turn (above it, not on it), it starts again
// from 0.
template <typename T> void TurnPhase(T& phase, T step, T fullTurn) {
    phase += step;
    if (phase > fullTurn) {
        phase = 0;
    }
}

// Motion that only decorates (a turning background, rocking, pulsing) moves on except in
// calm mode, where it stays at the phase it has. What the child does and what shows a
// result always moves.
inline bool DecorationsMove() {
    return !g_calmMode;
}

// TurnPhase for a decoration.
template <typename T> void TurnDecoration(T& phase, T step, T fullTurn) {
    if (DecorationsMove()) {
        TurnPhase(phase, step, fullTurn);
    }
}
