// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Drawing: where each blit lands, which texels its corners take, and the OpenGL state it
// leaves behind, read back from the offscreen frame buffer.
#include "tests/graphics/TestPictures.h"

#include <GL/gl.h>
#include <array>
#include <cmath>
#include <functional>

namespace {

// A 16 x 16 picture whose every texel tells where it came from.
KRgba Gradient(int x, int y) {
    // Red gives the column and green the row, in steps of 16 from 8 to 248, so no two texels
    // match. Blue stays at 128, so no texel can be mistaken for the black background. Texel (3, 5)
    // is (56, 88, 128).
    return {uint8_t(16 * x + 8), uint8_t(16 * y + 8), 128, 255};
}
// Packs the texel as 0xRRGGBB, the same form PixelAt returns, so that the two compare directly.
// Texel (3, 5) gives 0x385880.
unsigned GradientColour(int x, int y) {
    const KRgba p = Gradient(x, y);
    return (unsigned(p.r) << 16) | (unsigned(p.g) << 8) | p.b;
}

// Rows are 640 pixels of four bytes, so (100, 50) starts at byte 4 * (50 * 640 + 100) = 128400.
// The alpha byte is left out, and there is no range check: x must be within 0 to 639 and y within
// 0 to 479.
unsigned PixelAt(const std::vector<unsigned char>& screen, int x, int y) {
    const unsigned char* p = &screen[4 * (y * 640 + x)];
    return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
}

class Drawing : public GraphicsTest {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        // At 24 bits the file carries no alpha, so blended drawings of this picture should show
        // its colours unchanged as long as the draw colour is white.
        ASSERT_TRUE(Load(picture, "gradient.tga", MakeTga(16, 16, 24, Gradient)));
        ClearScreen();
    }
    static void ClearScreen() {
        // The clear colour must be set first, because the next call does the clearing through its
        // last argument. The same call brings the view back to no shift, no turn and zoom 1.
        KGraphic::SetClearColor(0, 0, 0, 1);
        KGraphic::SetWorldView(0, 0, 0, 1, true);
    }
    // Every texel (tx, ty) of the 16 x 16 picture is found at pixel place(tx, ty), and the
    // one-pixel ring around the area at (left, top) of the given size stays black.
    void ExpectTexels(const std::function<std::array<int, 2>(int, int)>& place, int left, int top,
                      int size) {
        // The frame is read once for all the comparisons. With a zoom each texel covers several
        // pixels, and only the one named by place is compared.
        const std::vector<unsigned char> screen = gl.ReadPixels();
        for (int ty = 0; ty < 16; ++ty) {
            for (int tx = 0; tx < 16; ++tx) {
                const auto [x, y] = place(tx, ty);
                EXPECT_EQ(PixelAt(screen, x, y), GradientColour(tx, ty))
                    << "texel " << tx << "," << ty << " at " << x << "," << y;
            }
        }
        // Running from -1 to size includes the corners of the ring. For an area at (100, 50) of
        // size 16 it covers rows 49 and 66 and columns 99 and 116. The area must stay at least one
        // pixel away from the screen edges, or PixelAt would read outside the frame.
        for (int i = -1; i <= size; ++i) {
            for (const auto [x, y] : {std::array<int, 2>{left + i, top - 1},
                                      {left + i, top + size},
                                      {left - 1, top + i},
                                      {left + size, top + i}}) {
                EXPECT_EQ(PixelAt(screen, x, y), 0u) << "outside at " << x << "," << y;
            }
        }
    }

    KGraphic picture;
};

// PlacementName uses these values as indexes into its list of names, so the order here and there
// must agree.
enum class Kind { kBlit, kBlitAlpha, kBlitAlphaRectFx };
class BlitPlacement : public Drawing,
                      public ::testing::WithParamInterface<std::tuple<Kind, bool, bool>> {};

// Runs for the three kinds with each pair of flips, twelve tests in all, which share one rule for
// where texels land.
TEST_P(BlitPlacement, TexelsLandWhereTheFlagsSay) {
    const auto [kind, flipX, flipY] = GetParam();
    switch (kind) {
    case Kind::kBlit:
        picture.Blit(0, 0, 16, 16, 100, 50, flipX, flipY);
        break;
    case Kind::kBlitAlpha:
        picture.BlitAlpha(0, 0, 16, 16, 100, 50, flipX, flipY);
        break;
    case Kind::kBlitAlphaRectFx:
        // Angle 0 and zoom 1 leave the rectangle as it is and alpha 1 leaves it opaque, so the
        // same placement is expected as from the other two.
        picture.BlitAlphaRectFx(0, 0, 16, 16, 100, 50, 0, 1, 1, flipX, flipY);
        break;
    }
    // A flip mirrors the texels inside the same area: with flipX column 0 lands at 115 and column
    // 15 at 100. The flags are copied into new names because C++17 does not let a lambda capture
    // structured bindings.
    ExpectTexels(
        [fx = flipX, fy = flipY](int tx, int ty) {
            return std::array<int, 2>{100 + (fx ? 15 - tx : tx), 50 + (fy ? 15 - ty : ty)};
        },
        100, 50, 16);
}

// Test names must be unique and hold only letters, digits and underscores. BlitAlpha with both
// flips becomes BlitAlpha_FlipX_FlipY.
std::string PlacementName(const ::testing::TestParamInfo<BlitPlacement::ParamType>& info) {
    const char* names[] = {"Blit", "BlitAlpha", "BlitAlphaRectFx"};
    return std::string(names[int(std::get<0>(info.param))]) +
           (std::get<1>(info.param) ? "_FlipX" : "") + (std::get<2>(info.param) ? "_FlipY" : "");
}

INSTANTIATE_TEST_SUITE_P(KindsAndFlips, BlitPlacement,
                         ::testing::Combine(::testing::Values(Kind::kBlit, Kind::kBlitAlpha,
                                                              Kind::kBlitAlphaRectFx),
                                            ::testing::Bool(), ::testing::Bool()),
                         PlacementName);

TEST_F(Drawing, SubRectangleWidthTruncatesButKeepsTheFraction) {
    // The 10.7 texels are spread over ten pixels, 1.07 texels each. Pixel 0 samples at 0.5 * 1.07
    // = 0.535 and pixel 9 at 9.5 * 1.07 = 10.165.
    picture.Blit(0, 0, 10.7f, 16, 200, 200, false, false);
    const std::vector<unsigned char> screen = gl.ReadPixels();
    EXPECT_EQ(PixelAt(screen, 200, 205), GradientColour(0, 5));
    // Ten pixels for 10.7 texels: the last pixel samples texel 10, not 9.
    EXPECT_EQ(PixelAt(screen, 209, 205), GradientColour(10, 5));
    // Rounding the width up to 11 would light this pixel.
    EXPECT_EQ(PixelAt(screen, 210, 205), 0u);
}

TEST_F(Drawing, WholeScreenPictureCoversTheScreenExactly) {
    KGraphic page;
    auto corner = [](int x, int y) {
        return KRgba{uint8_t(x == 0 ? 10 : 250), uint8_t(y == 0 ? 10 : 250), 128, 255};
    };
    // Each quarter of the page gets the colour of its corner, four different ones, so a flip would
    // show as well as a shift.
    ASSERT_TRUE(Load(page, "page.tga", MakeTga(640, 480, 24, [&](int x, int y) {
                         return corner(x < 320 ? 0 : 639, y < 240 ? 0 : 479);
                     })));
    page.Blit(0, 0, 640, 480, 0, 0, false, false);
    const std::vector<unsigned char> screen = gl.ReadPixels();
    // The values 10, 250 and 128 read back as 0A, FA and 80. Shifting the page by a single pixel
    // in any direction would leave at least one of these four corners black.
    EXPECT_EQ(PixelAt(screen, 0, 0), 0x0A0A80u);
    EXPECT_EQ(PixelAt(screen, 639, 0), 0xFA0A80u);
    EXPECT_EQ(PixelAt(screen, 0, 479), 0x0AFA80u);
    EXPECT_EQ(PixelAt(screen, 639, 479), 0xFAFA80u);
}

TEST_F(Drawing, RectFxTurnsAndZoomsAboutTheRectangleCentre) {
    // The unzoomed destination is (300, 220) to (316, 236), centred on (308, 228).
    const struct {
        // Each row gives the turn in degrees and the zoom, then where the texels go and which area
        // they fill.
        float angle, zoom;
        std::function<std::array<int, 2>(int, int)> place;
        int left, top, size;
    } cases[] = {
        {0, 2,
         [](int tx, int ty) {
             // Twice the size about (308, 228) puts the left edge at 308 - 16 = 292 and the top at
             // 228 - 16 = 212. Each texel covers 2 x 2 pixels, of which the top left one is
             // compared.
             return std::array<int, 2>{292 + 2 * tx, 212 + 2 * ty};
         },
         292, 212, 32},
        // Counter-clockwise: the top-left texel goes to the bottom left.
        {90, 1,
         [](int tx, int ty) {
             // The top right texel (15, 0) goes to (300, 220), the top left corner. The centre
             // does not move, so the area is the same as without the turn.
             return std::array<int, 2>{300 + ty, 235 - tx};
         },
         300, 220, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " zoom " << c.zoom);
        // The zoomed drawing covers 292 to 323, which includes the ring around the next case's
        // area, so it has to be wiped first.
        ClearScreen();
        picture.BlitAlphaRectFx(0, 0, 16, 16, 300, 220, c.angle, c.zoom, 1, false, false);
        ExpectTexels(c.place, c.left, c.top, c.size);
    }
}

TEST_F(Drawing, HalfAlphaDrawsHalfBrightAndRectFxLeavesWhite) {
    const struct {
        const char* label;
        std::function<void()> draw;
    } cases[] = {
        {"BlitAlphaRectFx alpha 0.5",
         [&] { picture.BlitAlphaRectFx(0, 0, 16, 16, 100, 50, 0, 1, 0.5f, false, false); }},
        {"BlitAlpha under a half-transparent colour",
         [&] {
             KGraphic::SetDrawColor(1, 1, 1, 0.5f);
             picture.BlitAlpha(0, 0, 16, 16, 100, 50, false, false);
             // BlitAlpha leaves the draw colour alone, so the case puts white back itself.
             // BlitAlphaRectFx is expected to do so on its own, and the check after the pixels
             // covers both.
             KGraphic::SetDrawColor(1, 1, 1, 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ClearScreen();
        c.draw();
        const std::vector<unsigned char> screen = gl.ReadPixels();
        // Steps of 5 take texels 0, 5, 10 and 15 each way, which includes the edges.
        for (int ty = 0; ty < 16; ty += 5) {
            for (int tx = 0; tx < 16; tx += 5) {
                const unsigned char* p = &screen[4 * ((50 + ty) * 640 + 100 + tx)];
                const KRgba texel = Gradient(tx, ty);
                // Over black, half alpha leaves half the texel's value: 8 becomes 4 and 248
                // becomes 124. The margin of 1.5 allows for rounding, as 0.5 is not exact in eight
                // bits.
                EXPECT_NEAR(p[0], texel.r / 2.0, 1.5);
                EXPECT_NEAR(p[1], texel.g / 2.0, 1.5);
                EXPECT_NEAR(p[2], texel.b / 2.0, 1.5);
            }
        }
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{1, 1, 1, 1}));
    }
}

TEST_F(Drawing, RectFxWithZoomZeroOrNoAlphaDrawsNothing) {
    // Each pair is a zoom and an alpha: zoom zero, alpha zero, and alpha below zero. The screen is
    // not cleared between them, so the one count below covers all three.
    for (const auto [zoom, alpha] : {std::array<float, 2>{0, 1}, {1, 0}, {2, -0.5f}}) {
        picture.BlitAlphaRectFx(0, 0, 16, 16, 100, 50, 0, zoom, alpha, false, false);
    }
    const std::vector<unsigned char> screen = gl.ReadPixels();
    size_t lit = 0;
    for (size_t i = 0; i < screen.size(); i += 4) {
        // The fourth byte is ignored because ClearScreen sets alpha to 1, which would make every
        // pixel count as lit.
        lit += (screen[i] | screen[i + 1] | screen[i + 2]) != 0;
    }
    EXPECT_EQ(lit, 0u);
}

TEST_F(Drawing, TiledIsATwoByTwoTurnedTilingCentredOnTheRectangle) {
    picture.BlitTiled(-256, -256, 1024, 1024, 2.0f, 0);
    const std::vector<unsigned char> screen = gl.ReadPixels();
    // Each copy is 512 pixels, so a texel is 32; sample texel centres. Half a turn means
    // the texel m places right of (256, 256) is column 15 - m of the next copy.
    auto texelOf = [](int pixel) {
        // floor is needed left of 256: pixel 240 gives -0.5, which must become -1, while a plain
        // cast would give 0.
        const int m = int(std::floor((pixel - 256) / 32.0));
        // Across the screen m runs from -8 to 11, so 15 - m runs from 4 to 23 and wraps at 16.
        // Pixel 16 gives 23 and so column 7; pixel 272 gives m = 0 and column 15.
        return ((15 - m) % 16 + 16) % 16;
    };
    for (int y = 16; y < 480; y += 32) {
        for (int x = 16; x < 640; x += 32) {
            EXPECT_EQ(PixelAt(screen, x, y), GradientColour(texelOf(x), texelOf(y)))
                << x << "," << y;
        }
    }
}

TEST_F(Drawing, FilledRectIsAdditiveBelowFullAlphaAndOpaqueAtOne) {
    // The corners are cut to whole pixels, so the area is 10 to 29 by 20 to 39. Over black the
    // colour is scaled by its alpha: 1, 0.5 and 0.25 at half alpha give 128, 64 and 32, or
    // 0x804020.
    KGraphic::DrawFilledRect(10.9f, 20, 30.9f, 40, 1, 0.5f, 0.25f, 0.5f);
    std::vector<unsigned char> screen = gl.ReadPixels();
    EXPECT_EQ(PixelAt(screen, 10, 20), 0x804020u);
    EXPECT_EQ(PixelAt(screen, 29, 39), 0x804020u);
    // One pixel beyond each side. Rounding 30.9 up to 31 would light (30, 39).
    for (const auto [x, y] : {std::array<int, 2>{9, 20}, {10, 19}, {30, 39}, {29, 40}}) {
        EXPECT_EQ(PixelAt(screen, x, y), 0u) << x << "," << y;
    }
    // Drawn again it adds up rather than covering.
    KGraphic::DrawFilledRect(10, 20, 30, 40, 1, 0.5f, 0.25f, 0.5f);
    // Red would reach 256 and stops at 255; green and blue double to 0x80 and 0x40. Ordinary
    // blending would give less than this.
    EXPECT_EQ(gl.ReadPixel(15, 25), 0xFF8040u);
    KGraphic::DrawFilledRect(10, 20, 30, 40, 0.2f, 0.4f, 0.6f, 1);
    // The colour alone, 51, 102 and 153, with nothing left of the sum below it.
    EXPECT_EQ(gl.ReadPixel(15, 25), 0x336699u);
}

TEST_F(Drawing, WorldViewTurnsZoomsAndShiftsAboutTheScreenCentre) {
    const struct {
        const char* label;
        float offsetX, offsetY, angle, zoom;
        bool thenReset;
        std::function<std::array<int, 2>(int, int)> place;
        int left, top, size;
    } cases[] = {
        {"offset moves right and up", 10, 20, 0, 1, false,
         [](int tx, int ty) {
             // A positive vertical offset moves the picture up, so y falls from 220 to 200 while x
             // rises from 300 to 310.
             return std::array<int, 2>{310 + tx, 200 + ty};
         },
         310, 200, 16},
        {"half a turn", 0, 0, 180, 1, false,
         [](int tx, int ty) {
             // Half a turn about (320, 240) sends pixel x to 639 - x and y to 479 - y, so the
             // first texel goes from (300, 220) to (339, 259).
             return std::array<int, 2>{339 - tx, 259 - ty};
         },
         324, 244, 16},
        {"zoom", 0, 0, 0, 2, false,
         [](int tx, int ty) {
             // Distances from the screen centre double: 320 - 2 * 20 = 280 and 240 - 2 * 20 = 200.
             return std::array<int, 2>{280 + 2 * tx, 200 + 2 * ty};
         },
         280, 200, 32},
        {"reset", 10, 20, 180, 2, true,
         [](int tx, int ty) {
             return std::array<int, 2>{300 + tx, 220 + ty};
         },
         300, 220, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The last argument clears the screen, which removes the previous case's picture before
        // the ring is checked.
        KGraphic::SetWorldView(c.offsetX, c.offsetY, c.angle, c.zoom, true);
        if (c.thenReset) {
            // Comes after a shift, a turn and a zoom together, so the plain position is only
            // reached if all three are undone.
            KGraphic::ResetView();
        }
        picture.Blit(0, 0, 16, 16, 300, 220, false, false);
        ExpectTexels(c.place, c.left, c.top, c.size);
    }
}

// The OpenGL state a drawing may touch, read before and after so that the two can be compared
// field by field.
struct KGlState {
    bool blend;
    GLint blendSource, blendDestination;
    std::array<float, 4> colour;
    bool texture2d, rectangle;
    GLint bound;
    std::array<float, 16> modelView, projection;
    GLint matrixMode;
};

KGlState ReadGlState() {
    // Starts from zeros, because a failed OpenGL query leaves its output untouched and would
    // otherwise leave a field undefined.
    KGlState s{};
    s.blend = glIsEnabled(GL_BLEND);
    glGetIntegerv(GL_BLEND_SRC, &s.blendSource);
    glGetIntegerv(GL_BLEND_DST, &s.blendDestination);
    glGetFloatv(GL_CURRENT_COLOR, s.colour.data());
    s.texture2d = glIsEnabled(GL_TEXTURE_2D);
    s.rectangle = glIsEnabled(0x84F5);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.bound);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelView.data());
    glGetFloatv(GL_PROJECTION_MATRIX, s.projection.data());
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    return s;
}

// Each operation is run from a state unlike the one it should leave, so a setting that matches
// afterwards was made by the operation and not left over from earlier.
TEST_F(Drawing, StateLeftBehindByEachOperation) {
    enum Texturing { kPictureBound, kBothDisabled, kUnchanged };
    const struct {
        const char* label;
        std::function<void()> draw;
        int blend; // 1 on with the picture's factors, 0 off, -1 unchanged
        bool whiteColour;
        Texturing texturing;
    } cases[] = {
        {"Blit", [&] { picture.Blit(0, 0, 16, 16, 10, 10, false, true); }, 0, false, kPictureBound},
        {"BlitAlpha", [&] { picture.BlitAlpha(0, 0, 16, 16, 10, 10, true, false); }, 1, false,
         kPictureBound},
        {"BlitAlphaRectFx",
         [&] { picture.BlitAlphaRectFx(0, 0, 16, 16, 10, 10, 30, 1.5f, 0.5f, false, false); }, 1,
         true, kPictureBound},
        {"BlitAlphaRectFx zoom 0",
         [&] { picture.BlitAlphaRectFx(0, 0, 16, 16, 10, 10, 30, 0, 0.5f, false, false); }, -1,
         false, kUnchanged},
        {"BlitAlphaRectFx alpha 0",
         [&] { picture.BlitAlphaRectFx(0, 0, 16, 16, 10, 10, 30, 2, 0, false, false); }, -1, false,
         kUnchanged},
        {"BlitTiled", [&] { picture.BlitTiled(-256, -256, 1024, 1024, 2, 12); }, 0, false,
         kPictureBound},
        {"DrawFilledRect", [] { KGraphic::DrawFilledRect(1, 2, 30, 40, 1, 0, 0, 0.5f); }, 0, true,
         kBothDisabled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A view that is shifted, turned and zoomed makes an operation that resets the matrix,
        // instead of restoring it, visible in the comparison below.
        KGraphic::SetWorldView(5, 7, 30, 1.5f, false);
        // Start from the opposite of what the operation should leave.
        c.blend == 0 ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        // These differ from the factors checked below, so an operation that enables blending has
        // to set its own.
        glBlendFunc(GL_ONE, GL_ZERO);
        c.texturing == kBothDisabled ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
        // With no texture bound, finding the picture's name afterwards proves that the operation
        // bound it.
        glBindTexture(GL_TEXTURE_2D, 0);
        glColor4f(0.25f, 0.5f, 0.75f, 0.5f);
        const KGlState before = ReadGlState();
        c.draw();
        const KGlState after = ReadGlState();

        // OpenGL keeps an error until it is asked for, so this covers the preparation and both
        // state readings as well as the drawing.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // The comparison is exact. A turn of 30 degrees undone by turning back could leave
        // rounding errors, so the old matrix itself has to come back.
        EXPECT_EQ(after.modelView, before.modelView);
        EXPECT_EQ(after.projection, before.projection);
        EXPECT_EQ(after.matrixMode, GL_MODELVIEW);
        // For -1 the earlier setting must remain; otherwise blending must be on exactly when the
        // table says 1.
        EXPECT_EQ(after.blend, c.blend == -1 ? before.blend : c.blend == 1);
        if (c.blend == 1) {
            EXPECT_EQ(after.blendSource, GL_SRC_ALPHA);
            EXPECT_EQ(after.blendDestination, GL_ONE_MINUS_SRC_ALPHA);
        }
        const std::array<float, 4> white = {1, 1, 1, 1};
        EXPECT_EQ(after.colour, c.whiteColour ? white : before.colour);
        switch (c.texturing) {
        case kPictureBound:
            EXPECT_TRUE(after.texture2d);
            EXPECT_EQ(GLuint(after.bound), picture.GetTextureName());
            break;
        case kBothDisabled:
            EXPECT_FALSE(after.texture2d);
            EXPECT_FALSE(after.rectangle);
            break;
        case kUnchanged:
            EXPECT_EQ(after.texture2d, before.texture2d);
            EXPECT_EQ(after.bound, before.bound);
            // Still GL_ONE here, which shows that the operation returned before it set up
            // blending.
            EXPECT_EQ(after.blendSource, before.blendSource);
            break;
        }
    }
}

TEST_F(Drawing, PictureThatFailedToLoadDrawsNothing) {
    InstallRecorders();
    KGraphic missing;
    EXPECT_FALSE(missing.LoadPicture(scratch.PathOf("none.tga").c_str(), true, false, true));
    // The first three areas do not overlap at the points read below, so a lit pixel there tells
    // which call drew it. The tiled call covers the whole screen and is also checked at the
    // centre. Without a texture, a quad that was drawn anyway would appear in the plain draw
    // colour.
    missing.Blit(0, 0, 16, 16, 0, 0, false, false);
    missing.BlitAlpha(0, 0, 16, 16, 20, 0, false, false);
    missing.BlitAlphaRectFx(0, 0, 16, 16, 40, 0, 10, 2, 1, false, false);
    missing.BlitTiled(0, 0, 640, 480, 2, 0);
    const std::vector<unsigned char> screen = gl.ReadPixels();
    for (const auto [x, y] : {std::array<int, 2>{5, 5}, {25, 5}, {45, 5}, {320, 240}}) {
        EXPECT_EQ(PixelAt(screen, x, y), 0u) << x << "," << y;
    }
}

} // namespace
