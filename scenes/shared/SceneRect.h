// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rectangles the scenes test the pointer against: menu items, buttons, cards, cells.
#pragma once

#include <cstdint>

struct KSceneRect {
    int16_t x1, y1, x2, y2;
};

// On the rectangle's border is outside: x1 < x < x2 and y1 < y < y2.
constexpr bool IsStrictlyInside(const KSceneRect& r, int x, int y) {
    return r.x1 < x && x < r.x2 && r.y1 < y && y < r.y2;
}
