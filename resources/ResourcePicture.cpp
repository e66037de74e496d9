// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/ResourcePicture.h"

extern const unsigned char g_dialogBitmapBytes[];
extern const std::size_t g_dialogBitmapBytesSize;
extern const unsigned char g_iconBytes[];
extern const std::size_t g_iconBytesSize;

namespace {
constexpr std::size_t kTgaHeaderSize = 18;
} // namespace

bool DecodeResourcePicture(const unsigned char* bytes, std::size_t size, KResourcePicture& out) {
    out = {};
    // The size is tested before any header byte is read. Byte 2 must be 2 (uncompressed true
    // colour) and byte 16 must be 32 (bits per pixel).
    if (bytes == nullptr || size < kTgaHeaderSize || bytes[2] != 2 || bytes[16] != 32) {
        return false;
    }
    // Byte 0 is the length of the optional ID field, so a 10-byte ID puts the first pixel at
    // offset 28.
    const std::size_t start = kTgaHeaderSize + bytes[0];
    // Both sizes are stored low byte first: 0x40 then 0x01 gives 320.
    const int w = bytes[12] | (bytes[13] << 8);
    const int h = bytes[14] | (bytes[15] << 8);
    const std::size_t needed = std::size_t(w) * std::size_t(h) * 4;
    // The start is compared first because size - start is unsigned and would wrap to a huge value.
    if (w == 0 || h == 0 || start > size || size - start < needed) {
        return false;
    }
    // Rows are stored bottom first unless the descriptor's top-origin bit says otherwise.
    const bool topFirst = (bytes[17] & 0x20) != 0;
    out.rgba.resize(needed);
    for (int y = 0; y < h; ++y) {
        const unsigned char* src = bytes + start + std::size_t(topFirst ? y : h - 1 - y) * w * 4;
        uint8_t* dst = &out.rgba[std::size_t(y) * w * 4];
        for (int x = 0; x < w; ++x, src += 4, dst += 4) {
            // TGA keeps a pixel as blue, green, red, alpha, so red and blue change places.
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            dst[3] = src[3];
        }
    }
    out.width = w;
    out.height = h;
    return true;
}

const KResourcePicture& GetDialogBitmap() {
    static KResourcePicture picture;
    // Runs on the first call only; a failed decode leaves the picture empty and is not tried
    // again.
    static const bool decoded =
        DecodeResourcePicture(g_dialogBitmapBytes, g_dialogBitmapBytesSize, picture);
    (void)decoded;
    return picture;
}

const KResourcePicture& GetIconPicture() {
    static KResourcePicture picture;
    static const bool decoded = DecodeResourcePicture(g_iconBytes, g_iconBytesSize, picture);
    (void)decoded;
    return picture;
}
