// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scenes/shared/SceneDrawing.h"

#include "graphics/KGraphic.h"

// Two helpers that test the slot before using its picture: one tiles it over a turned square, the
// other takes the picture's own size as source, so nothing is cropped.
void DrawTurningBackground(const std::unique_ptr<KGraphic>& picture, float angle) {
    if (picture) {
        picture->BlitTiled(-256, -256, 1024, 1024, 2.0f, angle);
    }
}

void DrawWholePicture(const std::unique_ptr<KGraphic>& picture, int16_t x, int16_t y,
                      bool mirrored) {
    if (picture) {
        picture->BlitAlpha(0, 0, picture->GetWidth(), picture->GetHeight(), x, y, mirrored, false);
    }
}
