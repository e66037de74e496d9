// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Drawing state that gives exactly the pixels of the plain state for less work. A software
// renderer (Mesa's llvmpipe) pays for every fragment on the processor, and the plain state
// makes it do work whose result is known beforehand: multiplying each texel by an opaque
// white colour, filtering between texels that each land on a pixel of their own, blending
// fragments that are wholly transparent. Taken only where the result is the same by
// construction, and only on a software renderer, where it pays and where the tests compare
// the frames drawn both ways; an accelerated driver draws with the plain state.
#pragma once

#include <cstdint>

// What one textured quad took, so that it can be put back.
struct KDrawShortcuts {
    bool replaced = false;
    bool alphaTested = false;
    bool nearest = false;
    uint32_t target = 0;
    int minFilter = 0;
    int magFilter = 0;
};

// Before a textured quad. `blended`: the quad blends
// with GL_SRC_ALPHA as its source factor and adds, so a fragment of alpha 0 leaves the screen
// as it was.
KDrawShortcuts BeginDrawShortcuts(bool blended);
// The same for a quad drawn at the size of its source rectangle (sx1, sy1)-(sx2, sy2), in
// texels of the texture bound on `target`.
KDrawShortcuts BeginDrawShortcuts(uint32_t target, bool blended, float sx1, float sy1, float sx2,
                                  float sy2);
// After the quad: the state is as it was before BeginDrawShortcuts.
void EndDrawShortcuts(const KDrawShortcuts& taken);
