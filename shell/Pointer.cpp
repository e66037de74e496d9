// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/Pointer.h"

#include "graphics/KGraphic.h"
#include "platform/Input.h"
#include "platform/Paths.h"

#include <memory>

namespace {

// Draws the pointer picture at the mouse position, with an opacity that DrawPointer takes from
// UpdatePointerFade on each frame. LoadPointer must come first for anything to show; after
// FreePointer the fade still advances but nothing is drawn.
std::unique_ptr<KGraphic> g_pointerPicture;
KPointerFade g_pointerFade;

// The picture's pixel (15, 15) is the pointer's hot spot.
constexpr int kHotSpot = 15;

} // namespace

float UpdatePointerFade(KPointerFade& fade, int32_t x, int32_t y) {
    if (x == fade.lastX && y == fade.lastY) {
        ++fade.idleFrames;
        // Fading starts at the 2501st still frame and takes about 100 frames. Between 501 and 2500
        // the opacity is left as it is.
        if (fade.idleFrames > 2500) {
            fade.opacity -= 0.01f;
            if (fade.opacity <= 0) {
                fade.opacity = 0;
            }
        }
    } else {
        fade.idleFrames = 0;
    }
    // A movement sets idleFrames to 0, so a hidden pointer is back at full opacity in about 10
    // frames.
    if (fade.idleFrames <= 500) {
        fade.opacity += 0.1f;
        if (fade.opacity > 1.0f) {
            fade.opacity = 1.0f;
        }
    }
    fade.lastX = x;
    fade.lastY = y;
    return fade.opacity;
}

bool LoadPointer() {
    if (!g_pointerPicture) {
        g_pointerPicture = std::make_unique<KGraphic>();
    }
    return g_pointerPicture->LoadPicture(MakeDataPath("data\\gfx\\arrow.tga"), true, false, true);
}

void DrawPointer() {
    const int32_t x = GetMouseX();
    const int32_t y = GetMouseY();
    const float opacity = UpdatePointerFade(g_pointerFade, x, y);
    if (opacity <= 0 || !g_pointerPicture) {
        return;
    }
    KGraphic& picture = *g_pointerPicture;
    // Shifted so that the hot spot, not the picture's corner, lies on the mouse position.
    picture.BlitAlphaRectFx(0, 0, picture.GetWidth(), picture.GetHeight(),
                            static_cast<int16_t>(x - kHotSpot), static_cast<int16_t>(y - kHotSpot),
                            0, 1.0f, opacity, false, false);
}

void FreePointer() {
    g_pointerPicture.reset();
}
