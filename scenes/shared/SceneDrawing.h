// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Drawing the scenes share. An empty slot, like a picture that did not load, draws nothing.
#pragma once

#include <cstdint>
#include <memory>

class KGraphic;

// The turning star background: the picture repeated twice each way over the 1024 by 1024
// square at (-256, -256), turned by the angle in degrees about its centre. It covers the
// screen at any angle, so no scene needs to clear it.
void DrawTurningBackground(const std::unique_ptr<KGraphic>& picture, float angle);
// The whole picture, blended, its top-left corner at (x, y), mirrored left to right on request.
void DrawWholePicture(const std::unique_ptr<KGraphic>& picture, int16_t x, int16_t y,
                      bool mirrored = false);
