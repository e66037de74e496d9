// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/ResourcePicture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds an uncompressed 32-bit TGA: an 18-byte header, then four bytes a pixel. Only the low
// bytes of width and height are written, so both must stay below 256. Blue is 10 plus the pixel's
// stored index, which lets a test tell which stored pixel it got back.
std::vector<unsigned char> Tga32(int w, int h) {
    std::vector<unsigned char> t(18 + w * h * 4, 0);
    t[2] = 2;
    t[12] = w;
    t[14] = h;
    t[16] = 32;
    for (int i = 0; i < w * h; ++i) {
        t[18 + i * 4 + 0] = 10 + i; // B
        t[18 + i * 4 + 1] = 20;     // G
        t[18 + i * 4 + 2] = 30;     // R
        t[18 + i * 4 + 3] = 40;     // A
    }
    return t;
}

} // namespace

TEST(ResourcePicture, DecodesBottomRowFirstIntoTopRowFirstRgba) {
    std::vector<unsigned char> tga = Tga32(2, 2);
    KResourcePicture p;
    ASSERT_TRUE(DecodeResourcePicture(tga.data(), tga.size(), p));
    EXPECT_EQ(p.width, 2);
    // Stored pixel 2 (first of the top row) comes first.
    EXPECT_EQ(p.rgba[0], 30);
    EXPECT_EQ(p.rgba[1], 20);
    // 12 is 10 + 2, the blue of stored pixel 2, so this one value proves both the row flip and the
    // swap of blue and red.
    EXPECT_EQ(p.rgba[2], 12);
    EXPECT_EQ(p.rgba[3], 40);
}

TEST(ResourcePicture, RefusesCutAndUnsupportedPictures) {
    std::vector<unsigned char> cut = Tga32(4, 4);
    // 18 + 4 * 4 * 4 is 82 bytes; 81 leaves the last pixel without its alpha.
    cut.resize(cut.size() - 1);
    std::vector<unsigned char> depth24 = Tga32(2, 2);
    depth24[16] = 24;
    std::vector<unsigned char> header = Tga32(2, 2);
    // Shorter than the header itself, so the size has to be checked before the fields are read.
    header.resize(10);
    KResourcePicture p;
    EXPECT_FALSE(DecodeResourcePicture(cut.data(), cut.size(), p));
    EXPECT_FALSE(DecodeResourcePicture(depth24.data(), depth24.size(), p));
    EXPECT_FALSE(DecodeResourcePicture(header.data(), header.size(), p));
    // All three refusals share p, so none of them may leave pixels behind.
    EXPECT_TRUE(p.rgba.empty());
}

TEST(ResourcePicture, BuiltInPicturesDecode) {
    EXPECT_EQ(GetDialogBitmap().width, 150);
    EXPECT_EQ(GetDialogBitmap().height, 109);
    EXPECT_GT(GetIconPicture().width, 0);
}
