// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The phases and angles that animate the scenes, moved on by a fixed step each frame.
#pragma once

// Adds the step; once the phase is past a full turn (above it, not on it), it starts again
// from 0.
template <typename T> void TurnPhase(T& phase, T step, T fullTurn) {
    phase += step;
    if (phase > fullTurn) {
        phase = 0;
    }
}
