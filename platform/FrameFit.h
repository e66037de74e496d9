// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the game's fixed-size frame lies inside a window of another size: scaled to fit,
// centred, with black bars on the two remaining sides.
#pragma once

#include <cstdint>

struct KFrameFit {
    int x;
    int y;
    int width;
    int height;
};

// The frame's rectangle in the outer area's units (top-left origin).
KFrameFit FitFrame(int outerWidth, int outerHeight, int frameWidth, int frameHeight);
// Maps one outer coordinate back into frame pixels; negative before the frame's start.
int32_t ToFramePixel(int32_t outer, int fitStart, int fitSize, int frameSize);
