// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which monitor the full-screen window covers. One X screen may span several monitors (a
// laptop beside an external screen): a window the size of the whole screen would lie across
// both, half of it on each and part of it on neither.
#pragma once

#include <vector>

struct KScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const KScreenRect& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

// The monitors in the screen's coordinates and which of them is the primary one (-1: none
// is marked).
struct KMonitorLayout {
    std::vector<KScreenRect> monitors;
    int primary = -1;
};

// The monitor the game starts on: the one holding the pointer, else the primary, else the
// first; -1 when there is none. Where monitors overlap (a mirrored screen) and the pointer
// lies on several, the primary one wins, then the first.
int ChooseStartMonitor(const KMonitorLayout& layout, bool pointerKnown, int pointerX, int pointerY);

// After the screen changed (a new mode, a monitor gone): the monitor that holds most of the
// window's old place, else the primary, else the first; -1 when there is none.
int ChooseRefitMonitor(const KMonitorLayout& layout, const KScreenRect& window);
