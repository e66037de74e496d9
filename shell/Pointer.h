// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The shared mouse pointer the shell draws above every scene.
#pragma once

#include <cstdint>

bool LoadPointer();
void DrawPointer();
void FreePointer();

// The pointer fades out after a long stillness and comes back at the first movement.
struct KPointerFade {
    int32_t idleFrames = 0;
    int32_t lastX = 0;
    int32_t lastY = 0;
    float opacity = 1.0f;
};
// One frame of the fade for the pointer at (x, y); returns the opacity to draw with.
float UpdatePointerFade(KPointerFade& fade, int32_t x, int32_t y);
