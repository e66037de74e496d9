// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Pictures built into the executable, stored as uncompressed 32-bit TGA bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct KResourcePicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // top row first
};

// Decodes an uncompressed 32-bit TGA held in memory; false (and an empty picture) when the
// bytes are not one or are cut short.
bool DecodeResourcePicture(const unsigned char* bytes, std::size_t size, KResourcePicture& out);

// Bitmap 100 of the start-up dialog and the window icon ("ZRK_ICON"), decoded once.
const KResourcePicture& GetDialogBitmap();
const KResourcePicture& GetIconPicture();
