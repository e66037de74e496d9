// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/MonitorChoice.h"

#include <algorithm>

namespace {

// Picks a monitor by index from plain rectangles, with no state kept between calls. Both choosers
// share one fallback, a primary that has a size, else the first monitor that does. The start
// choice tests the pointer against that fallback before the others; the refit choice turns to it
// only when nothing overlaps.
bool Holds(const KScreenRect& r, int x, int y) {
    // Right and bottom edges are excluded: between two 1920-wide monitors side by side, x = 1920
    // lies only on the second.
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

long long OverlapArea(const KScreenRect& a, const KScreenRect& b) {
    const long long width = std::min<long long>(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long long height =
        std::min<long long>(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    // Rectangles apart on both axes give two negative spans; -10 times -20 would pass for an area
    // of 200.
    return width > 0 && height > 0 ? width * height : 0;
}

// ReadSdlLayout stores an empty rectangle for a display whose bounds it could not read.
bool IsUsable(const KScreenRect& r) {
    return r.width > 0 && r.height > 0;
}

int PrimaryOrFirst(const KMonitorLayout& layout) {
    const int count = static_cast<int>(layout.monitors.size());
    if (layout.primary >= 0 && layout.primary < count &&
        IsUsable(layout.monitors[layout.primary])) {
        return layout.primary;
    }
    for (int i = 0; i < count; ++i) {
        if (IsUsable(layout.monitors[i])) {
            return i;
        }
    }
    return -1;
}

} // namespace

int ChooseStartMonitor(const KMonitorLayout& layout, bool pointerKnown, int pointerX,
                       int pointerY) {
    const int fallback = PrimaryOrFirst(layout);
    if (!pointerKnown) {
        return fallback;
    }
    if (fallback >= 0 && Holds(layout.monitors[fallback], pointerX, pointerY)) {
        return fallback;
    }
    const int count = static_cast<int>(layout.monitors.size());
    for (int i = 0; i < count; ++i) {
        if (IsUsable(layout.monitors[i]) && Holds(layout.monitors[i], pointerX, pointerY)) {
            return i;
        }
    }
    return fallback;
}

int ChooseRefitMonitor(const KMonitorLayout& layout, const KScreenRect& window) {
    int best = -1;
    long long bestArea = 0;
    const int count = static_cast<int>(layout.monitors.size());
    for (int i = 0; i < count; ++i) {
        const long long area = OverlapArea(layout.monitors[i], window);
        // Equal areas keep the lower index.
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best >= 0 ? best : PrimaryOrFirst(layout);
}
