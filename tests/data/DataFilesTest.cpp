// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Walks the files the game loads and checks each one against what the scenes expect of it:
// picture format and sizes, cell grids, tiled backgrounds, the jigsaw pieces fitting
// together, sound formats and lengths, the JPEG page and the help pages.

#include "tests/support/LanguageScope.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test opens its files below the folder of the running program, decodes them into plain
// memory and compares the result with coordinates and sizes written out in the test. Pictures pass
// through LoadTga into a top-first RGBA buffer, sounds through DecodeOgg into interleaved 16-bit
// samples, and pages are searched as raw text. Both loaders record a failure themselves and return
// an empty optional, so a caller has to assert on it before using the value. The jigsaw tests
// share the constant tables of shapes and board places, which are tied to each other by index. No
// test changes anything another one reads, so they can run in any order.
fs::path DataFolder() {
    // The link names the running binary itself, so the folder is found whatever the working
    // directory is.
    return fs::read_symlink("/proc/self/exe").parent_path() / "data";
}

// A file that cannot be opened gives an empty vector, not an error: the stream iterator is at its
// end at once. Callers have to check the size where a missing file matters.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A 32-bit TGA as the game's reader takes it: 18-byte header, rows bottom first, B G R A.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // top row first

    // Neither this nor Pixel checks its range, so x and y must lie inside the picture. The cast
    // makes the product a size_t before it can overflow an int. In a picture 640 wide, (2, 1) is
    // pixel 642 and its alpha is byte 2571.
    int Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
    const uint8_t* Pixel(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
    // The right and bottom limits are exclusive and the rectangle is clamped to the picture, so
    // callers may pass areas that reach past its edge. The part outside counts as transparent.
    bool AnyAlpha(int x1, int y1, int x2, int y2) const {
        for (int y = std::max(0, y1); y < std::min(height, y2); ++y)
            for (int x = std::max(0, x1); x < std::min(width, x2); ++x)
                if (Alpha(x, y) > 0)
                    return true;
        return false;
    }
    // Compares all four channels, so two transparent pixels with different colours still differ.
    // Unlike AnyAlpha it does not clamp: both areas must lie wholly inside the picture.
    bool SameArea(int ax, int ay, int bx, int by, int w, int h) const {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (!std::equal(Pixel(ax + x, ay + y), Pixel(ax + x, ay + y) + 4,
                                Pixel(bx + x, by + y)))
                    return false;
        return true;
    }
};

// Loads a picture, failing the current test with the reason when the file is not an
// uncompressed 32-bit true-colour TGA of exactly the size its header claims.
std::optional<Picture> LoadTga(const fs::path& path) {
    std::vector<uint8_t> raw = ReadBytes(path);
    // This has to come before any header byte is read, and it also catches a missing file, which
    // arrives here empty.
    if (raw.size() < 18) {
        ADD_FAILURE() << path << ": missing or shorter than a TGA header";
        return std::nullopt;
    }
    Picture pic;
    // Sizes are stored low byte first: the bytes 128 and 2 give 128 + 512 = 640.
    pic.width = raw[12] | raw[13] << 8;
    pic.height = raw[14] | raw[15] << 8;
    // The header checks do not stop the load, so one bad file reports everything wrong with its
    // header at once.
    EXPECT_EQ(raw[0], 0) << path << ": image ID length";
    EXPECT_EQ(raw[1], 0) << path << ": colour-map type";
    EXPECT_EQ(raw[2], 2) << path << ": image type (uncompressed true colour)";
    EXPECT_EQ(raw[16], 32) << path << ": bits per pixel";
    EXPECT_EQ(raw[17] & 0x20, 0) << path << ": rows must be stored bottom first";
    // A 640 x 480 picture must take 18 + 640 * 480 * 4 = 1228818 bytes.
    const size_t expected = 18 + static_cast<size_t>(pic.width) * pic.height * 4;
    EXPECT_EQ(raw.size(), expected) << path << ": file size against the header";
    // Gives up only where the copy below would read past the data or have nothing to copy. A file
    // with another mismatch, such as extra bytes at its end, is still returned, but its test has
    // already failed.
    if (raw[16] != 32 || raw.size() < expected || pic.width == 0 || pic.height == 0)
        return std::nullopt;
    pic.rgba.resize(static_cast<size_t>(pic.width) * pic.height * 4);
    for (int y = 0; y < pic.height; ++y) {
        // Turns the rows over: y = 0 reads the last stored row, which is the top of the picture.
        const uint8_t* src = &raw[18 + static_cast<size_t>(pic.height - 1 - y) * pic.width * 4];
        uint8_t* dst = &pic.rgba[static_cast<size_t>(y) * pic.width * 4];
        for (int x = 0; x < pic.width; ++x) {
            // Red and blue change places here, from the file's B G R A to R G B A.
            dst[4 * x + 0] = src[4 * x + 2];
            dst[4 * x + 1] = src[4 * x + 1];
            dst[4 * x + 2] = src[4 * x + 0];
            dst[4 * x + 3] = src[4 * x + 3];
        }
    }
    return pic;
}

std::optional<Picture> Gfx(const std::string& rel) {
    return LoadTga(DataFolder() / "gfx" / rel);
}

// Subtracting one and masking clears the lowest set bit, which leaves zero only when there was a
// single bit: 128 & 127 is 0, but 96 & 95 is 64. Zero would pass the mask too, hence the first
// condition.
bool IsPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// ----------------------------------------------------------------------- every picture

TEST(DataPictures, EveryPictureIsAnUncompressed32BitTga) {
    const char* files[] = {
        "arrow.tga",
        "backstars.tga",
        "maingames.tga",
        "mistery.tga",
        "sliceg/abeille.tga",
        "sliceg/poule.tga",
        "sliceg/oisi.tga",
        "sliceg/hippo.tga",
        "sliceg/canard.tga",
        "sliceg/backslice.tga",
        "sliceg/slicemenu.tga",
        "sliceg/arrow.tga",
        "blocgame/bcks.tga",
        "blocgame/select.tga",
        "blocgame/animals.tga",
        "musicgame/bkzik.tga",
        "musicgame/animals.tga",
        "musicgame/puzzles.tga",
        "musicgame/musicfleche.tga",
        "musicgame/musiclogo.tga",
        "memory/back.tga",
        "memory/cartes.tga",
        "memory/logo.tga",
        "taquin/taq1.tga",
        "taquin/taq1win.tga",
        "taquin/corner.tga",
        "taquin/cornerdog.tga",
    };
    for (const char* f : files) {
        SCOPED_TRACE(f);
        std::optional<Picture> pic = Gfx(f);
        // Leaves the whole test at the first picture that does not load, so the files after it in
        // the list go unchecked in that run.
        ASSERT_TRUE(pic);
        EXPECT_TRUE(pic->AnyAlpha(0, 0, pic->width, pic->height)) << "picture is all transparent";
    }
}

TEST(DataPictures, TiledBackgroundsArePowerOfTwoOpaqueSquaresThatTile) {
    for (const char* f : {"backstars.tga", "sliceg/backslice.tga", "blocgame/bcks.tga",
                          "musicgame/bkzik.tga", "memory/back.tga"}) {
        SCOPED_TRACE(f);
        std::optional<Picture> pic = Gfx(f);
        ASSERT_TRUE(pic);
        EXPECT_EQ(pic->width, pic->height);
        EXPECT_TRUE(IsPowerOfTwo(pic->width));
        EXPECT_GE(pic->width, 128);
        int holes = 0;
        for (int y = 0; y < pic->height; ++y)
            for (int x = 0; x < pic->width; ++x)
                holes += pic->Alpha(x, y) != 255;
        EXPECT_EQ(holes, 0) << "a tiled background must be opaque everywhere";
        // Seamless: the step across the wrap edge is no larger than steps inside the tile.
        auto step = [&](int x1, int y1, int x2, int y2) {
            // The sum of the differences in red, green and blue, from 0 to 765. Alpha is left out
            // because the opacity check above covers it.
            const uint8_t* a = pic->Pixel(x1, y1);
            const uint8_t* b = pic->Pixel(x2, y2);
            return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
        };
        double wrap = 0, inside = 0;
        const int n = pic->width;
        // Each pass adds one step across the left-right wrap and one across the top-bottom wrap,
        // and the same two in the middle of the tile for comparison. Both directions use n, which
        // relies on the picture being square.
        for (int i = 0; i < n; ++i) {
            wrap += step(n - 1, i, 0, i) + step(i, n - 1, i, 0);
            inside += step(n / 2 - 1, i, n / 2, i) + step(i, n / 2 - 1, i, n / 2);
        }
        // Each sum holds 2n steps, so the 4n term allows an average of 2 per step on top of twice
        // the inner contrast. Without it a flat tile, whose inner sum is near zero, would fail on
        // the slightest difference at its edge.
        EXPECT_LT(wrap, inside * 2.0 + 4.0 * n) << "visible seam where the tile repeats";
    }
}

TEST(DataPictures, PointerTipIsPixel15_15) {
    std::optional<Picture> pic = Gfx("arrow.tga");
    ASSERT_TRUE(pic);
    EXPECT_GT(pic->Alpha(15, 15), 0) << "the hot spot must be on the arrow";
    // The area ends before 14, so row and column 14, right beside the tip, may hold soft edge
    // pixels.
    EXPECT_FALSE(pic->AnyAlpha(0, 0, 14, 14)) << "nothing above and left of the tip";
    EXPECT_TRUE(pic->AnyAlpha(20, 30, 40, 50)) << "the arrow runs down and right of the tip";
}

// Left and top are inclusive, right and bottom exclusive: a rectangle from 300 to 450 holds column
// 300 but not 450, and two that share an edge share no pixel.
struct Rect {
    int x1, y1, x2, y2;
    bool Contains(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

TEST(DataPictures, MainMenuItemsSitInTheirRectangles) {
    std::optional<Picture> pic = Gfx("maingames.tga");
    ASSERT_TRUE(pic);
    // The exact size is asserted because the loop below reads each pixel up to (639, 479) through
    // Alpha, which has no range check.
    ASSERT_EQ(pic->width, 640);
    ASSERT_EQ(pic->height, 480);
    const Rect items[] = {{300, 19, 450, 140},  {455, 6, 602, 153},   {205, 142, 420, 300},
                          {430, 155, 630, 275}, {551, 420, 635, 475}, {290, 300, 450, 440},
                          {455, 280, 602, 430}};
    const Rect decorations[] = {{0, 0, 200, 240}, {0, 380, 240, 480}};
    for (const Rect& r : items)
        EXPECT_TRUE(pic->AnyAlpha(r.x1, r.y1, r.x2, r.y2));
    for (const Rect& r : decorations)
        EXPECT_TRUE(pic->AnyAlpha(r.x1, r.y1, r.x2, r.y2));
    int stray = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // One rectangle is enough to claim a pixel, so overlaps do no harm: two of the items
            // share columns 551 to 601 in rows 420 to 429.
            bool inside = false;
            for (const Rect& r : items)
                inside |= r.Contains(x, y);
            for (const Rect& r : decorations)
                inside |= r.Contains(x, y);
            if (!inside && pic->Alpha(x, y) > 0)
                ++stray;
        }
    EXPECT_EQ(stray, 0) << "pixels outside every item would never be drawn whole";
}

TEST(DataPictures, SlidePanelHoldsDecorationFrameAndButtons) {
    std::optional<Picture> pic = Gfx("sliceg/slicemenu.tga");
    ASSERT_TRUE(pic);
    // These are the outer edges of what is drawn from the panel: the frame ends at column 540 and
    // the lower buttons at row 413 + 50 = 463.
    EXPECT_GE(pic->width, 540);
    EXPECT_GE(pic->height, 463);
    EXPECT_TRUE(pic->AnyAlpha(0, 0, 200, 240));
    EXPECT_TRUE(pic->AnyAlpha(270, 20, 540, 280));
    // Top left corners of the four buttons, each 45 x 50 pixels.
    for (auto [x, y] : {std::pair{213, 248}, {213, 413}, {275, 413}, {320, 413}}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(pic->AnyAlpha(x, y, x + 45, y + 50));
        // The buttons' hot spots are their rectangles: keep the art inside them.
        EXPECT_FALSE(pic->AnyAlpha(x, y - 3, x + 45, y)) << "art spills above a button";
        EXPECT_FALSE(pic->AnyAlpha(x, y + 50, x + 45, y + 53)) << "art spills below a button";
    }
}

TEST(DataPictures, SlideAnimalsShareOneSizeThatFitsFivePositions) {
    std::optional<Picture> first = Gfx("sliceg/abeille.tga");
    ASSERT_TRUE(first);
    for (const char* f :
         {"sliceg/poule.tga", "sliceg/oisi.tga", "sliceg/hippo.tga", "sliceg/canard.tga"}) {
        std::optional<Picture> pic = Gfx(f);
        ASSERT_TRUE(pic);
        EXPECT_EQ(pic->width, first->width) << f;
        EXPECT_EQ(pic->height, first->height) << f;
    }
    const int w = first->width;
    const int pitch = w + 50;
    // Puts the middle one of five animals, position 2, centred on board x 320. With w = 128 the
    // pitch is 178 and x0 is 320 - 64 - 356 = -100, so position 2 starts at 256 and its centre is
    // at 320.
    const int x0 = 320 - w / 2 - 2 * pitch;
    // Board coordinates are halved and moved by (160, 120) to reach the screen. With w = 128,
    // position 0 starts at 160 - 50 = 110 and position 4 ends at 160 + 370 = 530.
    EXPECT_GE(160 + x0 / 2, 0) << "position 0 leaves the screen";
    EXPECT_LE(160 + (x0 + 4 * pitch + w) / 2, 640) << "position 4 leaves the screen";
    // The row 413 is the top of the lower buttons in the slide panel test above; the two numbers
    // have to change together.
    EXPECT_LE(120 + (340 + first->height) / 2, 413) << "the animals reach the buttons";
}

TEST(DataPictures, MusicAnimalsAreFiveCellsOf128) {
    std::optional<Picture> pic = Gfx("musicgame/animals.tga");
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width, 640);
    EXPECT_EQ(pic->height, 128);
    for (int i = 0; i < 5; ++i) {
        // The 16-pixel margin makes sure the drawing is in the body of its cell and is not just a
        // neighbour's edge spilling over.
        EXPECT_TRUE(pic->AnyAlpha(128 * i + 16, 16, 128 * i + 112, 112)) << "cell " << i;
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(pic->SameArea(128 * i, 0, 128 * j, 0, 128, 128)) << i << " " << j;
    }
}

TEST(DataPictures, MemoryFacesAreEightDifferentCellsOf80) {
    std::optional<Picture> pic = Gfx("memory/cartes.tga");
    ASSERT_TRUE(pic);
    // Three cells of 80 each way. This is asserted because SameArea below does not clamp.
    ASSERT_GE(pic->width, 240);
    ASSERT_GE(pic->height, 240);
    for (int v = 0; v < 8; ++v) {
        // Cells run left to right, then down: face 5 is column 2, row 1, at (160, 80).
        const int x = 80 * (v % 3), y = 80 * (v / 3);
        EXPECT_TRUE(pic->AnyAlpha(x + 20, y + 20, x + 60, y + 60)) << "face " << v;
        for (int u = 0; u < v; ++u)
            EXPECT_FALSE(pic->SameArea(x, y, 80 * (u % 3), 80 * (u / 3), 80, 80)) << v << u;
    }
}

TEST(DataPictures, BlockAnimalsAre35DifferentCells) {
    std::optional<Picture> pic = Gfx("blocgame/animals.tga");
    ASSERT_TRUE(pic);
    // The right edge of the last column, 9 + 84 * 6 + 82 = 595. The height below is found the same
    // way, 2 + 83 * 4 + 83 = 417, so each cell compared lies inside the picture.
    ASSERT_GE(pic->width, 91 + 84 * 6);
    ASSERT_GE(pic->height, 85 + 83 * 4);
    for (int a = 0; a < 35; ++a) {
        // Seven blocks to a row, each 82 x 83. Columns are 84 apart and leave a gap of 2, while
        // rows touch. Block 34 is column 6, row 4, at (513, 334).
        const int x = 9 + 84 * (a % 7), y = 2 + 83 * (a / 7);
        EXPECT_GT(pic->Alpha(x + 41, y + 41), 0) << "block " << a;
        for (int b = 0; b < a; ++b)
            EXPECT_FALSE(pic->SameArea(x, y, 9 + 84 * (b % 7), 2 + 83 * (b / 7), 82, 83)) << a;
    }
    std::optional<Picture> sel = Gfx("blocgame/select.tga");
    ASSERT_TRUE(sel);
    // Drawn at (x - 4, y) behind the 82 x 83 block: a halo shows as far on the left of the
    // block as on its right and below it, and in the block's rounded top corners.
    EXPECT_EQ(sel->width, 4 + 82 + 4) << "the halo reaches as far right as left";
    EXPECT_EQ(sel->height, 83 + 4) << "the halo reaches as far down as sideways";
    // Each of these four areas is a single pixel, here (1, 40), so the halo has to be present at
    // that very place.
    EXPECT_TRUE(sel->AnyAlpha(1, 40, 2, 41)) << "no halo left of the block";
    EXPECT_TRUE(sel->AnyAlpha(4 + 82 + 2, 40, 4 + 82 + 3, 41)) << "no halo right of the block";
    EXPECT_TRUE(sel->AnyAlpha(45, 83 + 2, 46, 83 + 3)) << "no halo below the block";
    // The pixel (6, 1) of the halo lies at (2, 1) of the block once the offset of 4 is taken away,
    // so it can be seen only where the block's corner is cut round.
    EXPECT_TRUE(sel->AnyAlpha(4 + 2, 1, 4 + 3, 2)) << "no halo in the block's top corner";
}

TEST(DataPictures, TaquinPictureCutsIntoNineOpaqueTiles) {
    std::optional<Picture> pic = Gfx("taquin/taq1.tga");
    std::optional<Picture> win = Gfx("taquin/taq1win.tga");
    ASSERT_TRUE(pic);
    ASSERT_TRUE(win);
    // A size that does not divide by three would leave rows or columns outside the nine tiles, as
    // tw and th are rounded down.
    EXPECT_EQ(pic->width % 3, 0);
    EXPECT_EQ(pic->height % 3, 0);
    EXPECT_LE(270 + pic->width, 640);
    EXPECT_LE(90 + pic->height, 480);
    EXPECT_EQ(win->width, pic->width);
    EXPECT_EQ(win->height, pic->height);
    int holes = 0;
    for (int y = 0; y < pic->height; ++y)
        for (int x = 0; x < pic->width; ++x)
            holes += pic->Alpha(x, y) != 255;
    EXPECT_EQ(holes, 0);
    const int tw = pic->width / 3, th = pic->height / 3;
    // Every tile has a light edge, so a moved tile and the hole show against the dark
    // background: along each tile's border the picture is lighter than just inside it.
    auto light = [&](int x, int y) {
        const uint8_t* p = pic->Pixel(x, y);
        return p[0] + p[1] + p[2];
    };
    for (int t = 0; t < 9; ++t) {
        const int x0 = tw * (t % 3), y0 = th * (t / 3);
        long edge = 0, inside = 0;
        // Eight pixels are skipped at each end to keep the tile's corners and side borders out of
        // the sums. Row 0 and the last row are compared with the rows five further in.
        for (int i = 8; i < tw - 8; ++i) {
            edge += light(x0 + i, y0) + light(x0 + i, y0 + th - 1);
            inside += light(x0 + i, y0 + 5) + light(x0 + i, y0 + th - 6);
        }
        EXPECT_GT(edge, inside) << "tile " << t << " has no light border";
    }
    for (int t = 0; t < 9; ++t)
        for (int u = 0; u < t; ++u)
            EXPECT_FALSE(
                pic->SameArea(tw * (t % 3), th * (t / 3), tw * (u % 3), th * (u / 3), tw, th));
}

TEST(DataPictures, PicturesFitWhereTheyAreDrawn) {
    // The place a picture is drawn at and the limits its right and bottom edges may reach. A logo
    // at x 438 with the limit 640 may be at most 202 wide.
    struct Placement {
        const char* file;
        int x, y, maxRight, maxBottom;
    };
    const Placement placements[] = {
        {"memory/logo.tga", 438, 0, 640, 480},
        {"musicgame/musiclogo.tga", 0, 0, 640, 155},
        {"taquin/corner.tga", 0, 310, 640, 480},
        {"taquin/cornerdog.tga", 45, 355, 640, 480},
        {"musicgame/musicfleche.tga", 265, 270, 640, 350},
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.file);
        std::optional<Picture> pic = Gfx(p.file);
        ASSERT_TRUE(pic);
        EXPECT_LE(p.x + pic->width, p.maxRight);
        EXPECT_LE(p.y + pic->height, p.maxBottom);
    }
    std::optional<Picture> dog = Gfx("taquin/cornerdog.tga");
    ASSERT_TRUE(dog);
    EXPECT_GE(dog->width, 90);
    EXPECT_TRUE(dog->AnyAlpha(0, 0, 90, dog->height)) << "the dog is the left 90 pixels";
    std::optional<Picture> arrow = Gfx("musicgame/musicfleche.tga");
    ASSERT_TRUE(arrow);
    EXPECT_NEAR(arrow->width, 110, 20);
    // The band selector is drawn at board x 180 and mirrored at 396: only a 64-pixel
    // picture frames the middle position (centred on x 320) evenly.
    std::optional<Picture> selector = Gfx("sliceg/arrow.tga");
    ASSERT_TRUE(selector);
    // Asks that the two selector centres lie evenly about x 320. With a width of 64 they are at
    // 180 + 32 = 212 and 396 + 32 = 428, which add up to 640.
    EXPECT_EQ(180 + selector->width / 2 + 396 + selector->width / 2, 2 * 320);
    EXPECT_TRUE(selector->AnyAlpha(selector->width - 8, 0, selector->width, selector->height))
        << "the arrow's tip points at the middle position";
}

// ----------------------------------------------------------------------- the jigsaw

struct Shape {
    // Where the piece lies on the sheet, knobs included.
    Rect src;
    // How far the piece is drawn above its row. The two taller shapes have -19, so that their
    // upper knob rises out of the row while their body lines up with the others.
    int dy;
};
// The index is the shape number used by kBoard and kAdvance, so the order here must not change
// alone.
const Shape kShapes[4] = {{{119, 0, 256, 98}, 0},
                          {{157, 120, 256, 256}, -19},
                          {{0, 158, 136, 256}, 0},
                          {{0, 0, 98, 137}, -19}};
// Distance from each shape's left edge to the next piece on the music strip. It is less than the
// shape's width, so neighbours overlap: shape 0 is 137 wide and advances 118, leaving 19 pixels
// for the joint.
const int kAdvance[4] = {118, 81, 117, 76};

struct BoardPlace {
    // The piece is drawn at (px, py), while marks and faces are placed from the cell at (cx, cy).
    // In each entry py is cy plus the dy of its shape; px may differ from cx by a few pixels.
    int shape, px, py, cx, cy;
};
const BoardPlace kBoard[16] = {
    {2, 20, 40, 20, 40},     {1, 137, 21, 137, 40},   {0, 214, 40, 214, 40},
    {3, 333, 21, 331, 40},   {1, 37, 119, 37, 138},   {0, 114, 138, 114, 138},
    {3, 233, 119, 231, 138}, {2, 313, 138, 311, 138}, {0, 16, 236, 20, 236},
    {1, 135, 217, 137, 236}, {2, 216, 236, 214, 236}, {3, 333, 217, 331, 236},
    {3, 37, 315, 37, 334},   {2, 117, 334, 117, 334}, {1, 234, 315, 234, 334},
    {0, 311, 334, 311, 334}};

// Coverage of a 640 x 480 screen by pieces drawn at given places, as alpha blending
// composes them.
struct Coverage {
    std::vector<float> c = std::vector<float>(640 * 480, 0.0f);
    void Add(const Picture& sheet, const Rect& src, int x, int y) {
        for (int sy = src.y1; sy < src.y2; ++sy)
            for (int sx = src.x1; sx < src.x2; ++sx) {
                const int X = x + sx - src.x1, Y = y + sy - src.y1;
                // Knobs may reach past the screen, and that part is dropped.
                if (X < 0 || Y < 0 || X >= 640 || Y >= 480)
                    continue;
                float& v = c[Y * 640 + X];
                // What still shows through is multiplied by what the new piece lets through: two
                // pieces of half alpha leave 0.25 and cover 0.75. The order in which pieces are
                // added makes no real difference.
                v = 1.0f - (1.0f - v) * (1.0f - sheet.Alpha(sx, sy) / 255.0f);
            }
    }
    float At(int x, int y) const { return c[y * 640 + x]; }
};

TEST(DataJigsaw, EveryShapeHasAPiece) {
    std::optional<Picture> sheet = Gfx("musicgame/puzzles.tga");
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->width, 256);
    ASSERT_EQ(sheet->height, 256);
    for (const Shape& s : kShapes) {
        EXPECT_TRUE(sheet->AnyAlpha(s.src.x1, s.src.y1, s.src.x2, s.src.y2));
        // Each piece's body is solid.
        const int cx = (s.src.x1 + s.src.x2) / 2, cy = (s.src.y1 + s.src.y2) / 2;
        // For shape 0 this is (187, 49), the middle of its source rectangle.
        EXPECT_EQ(sheet->Alpha(cx, cy), 255);
    }
    EXPECT_TRUE(sheet->AnyAlpha(1, 0, 99, 136)) << "block game shape A";
}

TEST(DataJigsaw, MemoryBoardPiecesInterlockWithoutGaps) {
    std::optional<Picture> sheet = Gfx("musicgame/puzzles.tga");
    ASSERT_TRUE(sheet);
    Coverage cov;
    // All sixteen pieces must be added before a gap is looked for, since a socket is filled only
    // by its neighbour's knob.
    for (const BoardPlace& p : kBoard)
        cov.Add(*sheet, kShapes[p.shape].src, p.px, p.py);
    // Inside the board, away from the sockets of its outer edge, nothing may show through.
    int gaps = 0;
    // The inset of 19 is the depth left for the sockets on the outer edge. The 0.9 limit lets soft
    // edges meet: two edge pixels of alpha 0.7 together cover 0.91.
    for (int y = 40 + 19; y < 432 - 19; ++y)
        for (int x = 38 + 19; x < 430 - 19; ++x)
            gaps += cov.At(x, y) < 0.9f;
    EXPECT_EQ(gaps, 0);
    // The knobs that stand out of the board's edge are really there.
    EXPECT_GT(cov.At(186, 25), 0.5f) << "top knob of position 1";
    // Column 24 is left of the board's edge at 38, so only a knob sticking out can cover it.
    EXPECT_GT(cov.At(24, 89), 0.5f) << "left knob of position 0";
}

TEST(DataJigsaw, MusicStripPiecesJoin) {
    std::optional<Picture> sheet = Gfx("musicgame/puzzles.tga");
    ASSERT_TRUE(sheet);
    Coverage cov;
    int x = 0;
    // Six pieces take the shapes 0, 1, 2, 3, 0, 1, so the joint from shape 3 back to shape 0 is
    // tested too. They start at 0, 118, 199, 316, 392 and 510, and x ends at 591.
    for (int p = 0; p < 6; ++p) {
        const Shape& s = kShapes[p % 4];
        cov.Add(*sheet, s.src, x, 350 + s.dy);
        x += kAdvance[p % 4];
    }
    int gaps = 0;
    // The 98-pixel row is checked 19 pixels in from its top and bottom, and 30 from the strip's
    // ends, where no neighbour fills the socket.
    for (int y = 350 + 19; y < 350 + 98 - 19; ++y)
        for (int px = 30; px < x - 30; ++px)
            gaps += cov.At(px, y) < 0.9f;
    EXPECT_EQ(gaps, 0);
}

// The face-down mark must lie on its piece wherever it is drawn: the sixteen board
// positions and the music game's strip.
TEST(DataJigsaw, MysteryMarkSitsInsideEveryPiece) {
    std::optional<Picture> sheet = Gfx("musicgame/puzzles.tga");
    std::optional<Picture> mark = Gfx("mistery.tga");
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(mark);
    // Counts the mark's solid pixels that do not land on a solid pixel of the piece. Both places
    // are given in screen coordinates, so only their difference matters.
    auto check = [&](int shape, int pieceX, int pieceY, int markX, int markY) {
        const Shape& s = kShapes[shape];
        int outside = 0;
        for (int y = 0; y < mark->height; ++y)
            for (int x = 0; x < mark->width; ++x) {
                // Soft edge pixels below half alpha may hang over the piece.
                if (mark->Alpha(x, y) < 128)
                    continue;
                // From the mark's pixel to the screen, then to the piece, then to the sheet. The
                // range test after it must come before Alpha, because a place outside this shape's
                // rectangle may belong to another piece or lie off the sheet.
                const int sx = s.src.x1 + markX + x - pieceX, sy = s.src.y1 + markY + y - pieceY;
                if (sx < s.src.x1 || sx >= s.src.x2 || sy < s.src.y1 || sy >= s.src.y2 ||
                    sheet->Alpha(sx, sy) < 128)
                    ++outside;
            }
        return outside;
    };
    const int mw = mark->width, mh = mark->height;
    for (int i = 0; i < 16; ++i) {
        const BoardPlace& p = kBoard[i];
        const Shape& s = kShapes[p.shape];
        const int w = s.src.x2 - s.src.x1, h = s.src.y2 - s.src.y1;
        // Centred in floating point and then cut to a whole pixel: for a mark 40 wide on a piece
        // 137 wide in the cell at 20, 20 + 48.5 becomes 68.
        const int mx0 = static_cast<int>(p.cx + (w - mw) / 2.0);
        const int my0 = static_cast<int>(p.cy + (h - mh) / 2.0);
        // Adding dy moves the mark up with the taller pieces, whose height h includes the knob, so
        // it stays at the middle of the drawn piece.
        EXPECT_EQ(check(p.shape, p.px, p.py, mx0 + 2, my0 + s.dy), 0) << "board position " << i;
    }
    for (int shape = 0; shape < 4; ++shape) {
        const Shape& s = kShapes[shape];
        const int w = s.src.x2 - s.src.x1;
        // The strip uses its own placing: whole-number halves, 3 pixels to the right, and the
        // fixed row 360 whatever the shape.
        const int x = 3 + w / 2 - static_cast<int>(mw * 0.5);
        EXPECT_EQ(check(shape, 0, 350 + s.dy, x, 360), 0) << "strip shape " << shape;
    }
}

TEST(DataJigsaw, FaceCardsSitOnTheirPieces) {
    std::optional<Picture> sheet = Gfx("musicgame/puzzles.tga");
    ASSERT_TRUE(sheet);
    for (int i = 0; i < 16; ++i) {
        const BoardPlace& p = kBoard[i];
        const Shape& s = kShapes[p.shape];
        const int w = s.src.x2 - s.src.x1, h = s.src.y2 - s.src.y1;
        // An 80 x 80 face centred in the cell. At position 0 the piece is 136 x 98, so the face is
        // at (48, 49) and its centre falls on (68, 207) of the sheet, the middle of shape 2.
        const int fx = p.cx + (w - 80) / 2, fy = p.cy + (h - 80) / 2 + s.dy;
        // The face box's centre is on the piece's body.
        const int sx = s.src.x1 + fx + 40 - p.px, sy = s.src.y1 + fy + 40 - p.py;
        EXPECT_EQ(sheet->Alpha(sx, sy), 255) << "position " << i;
    }
}

// ----------------------------------------------------------------------- sounds

struct Sound {
    int channels = 0;
    long rate = 0;
    std::vector<int16_t> pcm; // interleaved
    // The vector counts the samples of all channels, so 88200 values of stereo at 44100 Hz last
    // one second. With no channels the answer is 0 and nothing is divided.
    double Seconds() const { return channels ? pcm.size() / double(channels) / rate : 0; }
};

std::optional<Sound> DecodeOgg(const fs::path& path) {
    OggVorbis_File vf;
    // The file needs ov_clear only once it has opened, so this early return owes no clean-up.
    if (ov_fopen(path.c_str(), &vf) != 0) {
        ADD_FAILURE() << path << ": not an Ogg Vorbis file";
        return std::nullopt;
    }
    Sound s;
    // The info belongs to vf, so its values are copied out before ov_clear releases it.
    vorbis_info* info = ov_info(&vf, -1);
    s.channels = info->channels;
    s.rate = info->rate;
    char buf[8192];
    int section = 0;
    for (;;) {
        // Asks for little-endian, 2-byte, signed samples, the layout of int16_t on a little-endian
        // machine. The result is a count of bytes, 0 at the end of the stream and negative on an
        // error.
        long n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
        if (n < 0) {
            // The samples decoded so far are still returned, but the test has already failed.
            ADD_FAILURE() << path << ": decoding error " << n;
            break;
        }
        if (n == 0)
            break;
        const size_t old = s.pcm.size();
        s.pcm.resize(old + n / 2);
        std::memcpy(&s.pcm[old], buf, n - n % 2);
        // The limit is 52920000 values, counted over all channels: ten minutes of stereo at 44100
        // Hz.
        if (s.pcm.size() > 44100u * 2 * 600)
            break; // never more than ten minutes
    }
    ov_clear(&vf);
    return s;
}

int Peak(const Sound& s) {
    // Widened to int before abs, because -32768 has no positive counterpart in 16 bits.
    int peak = 0;
    for (int16_t v : s.pcm)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

TEST(DataSounds, EffectsAreShortMonoAndAudible) {
    struct Effect {
        const char* name;
        double minSeconds, maxSeconds;
    };
    const Effect effects[] = {
        {"click1", 0.03, 0.3}, {"click2", 0.03, 0.3},   {"beepslide", 0.05, 0.5},
        {"slide", 0.15, 1.0},  {"bon", 0.3, 1.5},       {"bonslide", 0.3, 1.5},
        {"mauvais", 0.3, 1.5}, {"gagnebloc", 0.2, 1.2}, {"memorygagne", 1.0, 4.0},
        {"win", 0.8, 4.0},     {"dog", 0.6, 1.6},       {"pig", 0.6, 1.6},
        {"frog", 0.6, 1.6},    {"cow", 0.6, 1.6},       {"sheep", 0.6, 1.6},
    };
    std::map<std::string, std::vector<int16_t>> seen;
    for (const Effect& e : effects) {
        SCOPED_TRACE(e.name);
        std::optional<Sound> s = DecodeOgg(DataFolder() / "audio" / (std::string(e.name) + ".ogg"));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->channels, 1);
        EXPECT_TRUE(s->rate == 44100 || s->rate == 22050) << s->rate;
        EXPECT_GE(s->Seconds(), e.minSeconds);
        EXPECT_LE(s->Seconds(), e.maxSeconds);
        // How loud each sound plays is the mix test's business (SoundMixTest.cpp); the
        // quietest are mastered well under full scale on purpose. Here: not silent.
        EXPECT_GT(Peak(*s), 1000) << "silent";
        // Exact comparison with each effect decoded before, which catches one recording copied
        // under two names.
        for (auto& [other, pcm] : seen)
            EXPECT_NE(pcm, s->pcm) << "same sound as " << other;
        // Stored only after the comparison, or the sound would be found equal to itself.
        seen[e.name] = s->pcm;
    }
}

TEST(DataSounds, MusicIsLongStereoAndLoopsWithoutAClick) {
    for (const char* name : {"musicintro", "ingame01", "ingame02", "ingame03"}) {
        SCOPED_TRACE(name);
        std::optional<Sound> s = DecodeOgg(DataFolder() / "audio" / (std::string(name) + ".ogg"));
        ASSERT_TRUE(s);
        // Asserted, because the sums below take left and right from pairs of values.
        ASSERT_EQ(s->channels, 2);
        EXPECT_TRUE(s->rate == 44100 || s->rate == 22050);
        EXPECT_GE(s->Seconds(), 120.0) << "a long visit would hear it come round too often";
        EXPECT_GT(Peak(*s), 1000) << "silent";
        // The jump from the last frame back to the first must be no bigger than the
        // largest step the music itself makes around its end.
        const size_t frames = s->pcm.size() / 2;
        // Keeps frames - 2048 below from wrapping round, as the type is unsigned.
        ASSERT_GT(frames, 4096u);
        int biggestStep = 0;
        // The last 2048 frames, about 46 ms at 44100 Hz, set the scale; the larger step of the two
        // channels counts for both.
        for (size_t f = frames - 2048; f + 1 < frames; ++f)
            for (int c = 0; c < 2; ++c)
                biggestStep =
                    std::max(biggestStep, std::abs(s->pcm[2 * (f + 1) + c] - s->pcm[2 * f + c]));
        for (int c = 0; c < 2; ++c) {
            const int seam = std::abs(s->pcm[c] - s->pcm[2 * (frames - 1) + c]);
            // The extra 64 lets a piece that ends almost in silence pass, where the biggest step
            // is close to zero.
            EXPECT_LE(seam, biggestStep + 64) << "channel " << c;
        }
    }
}

// ----------------------------------------------------------------------- pages

// English in data/, every other language in data/LANG/.
fs::path InLanguage(const fs::path& folder, const std::string& language) {
    // Serves the data folder and the help folder alike: a language "xx" would give data/xx and
    // help/xx.
    return language == "en" ? folder : folder / language;
}

TEST(DataPages, DriverPageIsA640x480JpegInEveryLanguage) {
    for (const std::string& language : TestLanguages()) {
        SCOPED_TRACE(language);
        std::vector<uint8_t> jpeg = ReadBytes(InLanguage(DataFolder(), language) / "page1.jpg");
        ASSERT_FALSE(jpeg.empty());
        tjhandle tj = tjInitDecompress();
        ASSERT_NE(tj, nullptr);
        int w = 0, h = 0, subsamp = 0, colorspace = 0;
        // Reads the header only; the picture itself is not decompressed. A plain expectation is
        // used here so that a failure still reaches tjDestroy.
        EXPECT_EQ(tjDecompressHeader3(tj, jpeg.data(), jpeg.size(), &w, &h, &subsamp, &colorspace),
                  0);
        tjDestroy(tj);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);
    }
}

TEST(DataPages, HelpPagesCoverTheGamesKeysAndCredits) {
    const fs::path help = DataFolder() / "help";
    std::vector<uint8_t> raw = ReadBytes(help / "index.html");
    ASSERT_FALSE(raw.empty());
    const std::string index(raw.begin(), raw.end());
    for (const char* must : {"Escape", "F4", "No Music", "credits.html"})
        EXPECT_NE(index.find(must), std::string::npos) << must;
    // Every page linked from the index exists, and every picture or page it links to too:
    // the pages must work offline. The index links every other language's index, so the
    // walk reaches the pages of every language.
    std::set<fs::path> pages{help / "index.html"};
    // Pages found but not yet read. The set above holds those already found, whether read or not.
    std::vector<fs::path> todo{help / "index.html"};
    // The first group is the link target. Links holding a '#' or a ':' do not match, so anchors
    // and addresses with a scheme are not followed.
    const std::regex link(R"re((?:href|src)="([^"#:]+)")re");
    while (!todo.empty()) {
        const fs::path page = todo.back();
        todo.pop_back();
        std::vector<uint8_t> bytes = ReadBytes(page);
        const std::string text(bytes.begin(), bytes.end());
        // Any "http" in the page fails, in its text as well as in a link.
        EXPECT_EQ(text.find("http"), std::string::npos) << page << " needs the network";
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            // Links are relative to the page they stand on. Folding away ".." gives each page one
            // spelling, without which the set would take the same page twice.
            const fs::path target = (page.parent_path() / (*it)[1].str()).lexically_normal();
            EXPECT_TRUE(fs::exists(target)) << page << " links to a missing " << target;
            // The insert succeeds only the first time a page is met, which ends the walk even
            // though pages link back to each other. Pictures are checked to exist but not read.
            if (target.extension() == ".html" && pages.insert(target).second)
                todo.push_back(target);
        }
    }
    // Each language: the index, six games, the credits and the driver page.
    for (const std::string& language : TestLanguages()) {
        for (const char* name :
             {"index.html", "slide.html", "blocks.html", "music.html", "memory.html", "taquin.html",
              "tictactoe.html", "credits.html", "drivers.html"}) {
            // The path is normalised like those in the set, since the comparison is by spelling.
            EXPECT_EQ(pages.count((InLanguage(help, language) / name).lexically_normal()), 1u)
                << language << ": " << name << " is not reached from the English index";
        }
    }
}

TEST(DataResources, StartupPictureIs150x109With32Bits) {
    // Read from the source tree, not from the data folder beside the program.
    std::optional<Picture> pic = LoadTga(fs::path(PIKABO_SOURCE_DIR) / "resources" / "dialog.tga");
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width, 150);
    EXPECT_EQ(pic->height, 109);
    for (int size : {32, 48, 64, 128, 256})
        EXPECT_TRUE(fs::exists(fs::path(PIKABO_SOURCE_DIR) / "resources" /
                               ("icon-" + std::to_string(size) + ".png")))
            << size;
}

} // namespace
