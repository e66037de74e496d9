// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One drawing operation of a frame as the scenes asked for it: which operation, the picture
// (by the load that made its texture), its blend factors, its flags and its numbers. Two
// equal commands in the same place of two frames draw the same pixels.
#pragma once

#include <cstdint>
#include <cstring>

class KGraphic;

struct KDrawCommand {
    enum Op : uint32_t {
        kBlit,
        kBlitAlpha,
        kBlitAlphaRectFx,
        kBlitTiled,
        kFilledRect,
        kClearColor,
        kWorldView,
        kDrawColor,
    };
    static constexpr uint32_t kFlipX = 1;
    static constexpr uint32_t kFlipY = 2;
    static constexpr uint32_t kClear = 4;

    uint32_t op = 0;
    // The load that made the picture's texture (never reused), 0 for a frame operation.
    uint32_t picture = 0;
    uint32_t blend = 0;
    uint32_t flags = 0;
    float values[11] = {};
    // Where the command is drawn from when it was kept back; never compared.
    KGraphic* graphic = nullptr;
};

// The same operation with the same picture and the same numbers, bit for bit.
inline bool IsSameDrawing(const KDrawCommand& a, const KDrawCommand& b) {
    return a.op == b.op && a.picture == b.picture && a.blend == b.blend && a.flags == b.flags &&
           std::memcmp(a.values, b.values, sizeof a.values) == 0;
}
