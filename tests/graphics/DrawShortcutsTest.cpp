// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The drawing shortcuts (graphics/DrawShortcuts.h): every drawing operation, under the views,
// colours, blend modes and filterings the scenes use and some they do not, gives the same
// bytes with the shortcuts as with the plain state; each shortcut is taken exactly where its
// result is known to be the same, and the state is left as the plain drawing leaves it.
#include "graphics/DrawShortcuts.h"
#include "tests/graphics/TestPictures.h"
#include "tests/support/RestoredState.h"

#include <GL/gl.h>
#include <functional>
#include <string>

namespace {

// Noise in every channel, with whole rows and columns of alpha 0, 255 and in between, so that
// filtering, blending and the dropped fragments all show.
KRgba Noise(int x, int y) {
    // The cast keeps the low eight bits. At (1, 1) the sum 224 xor 7 gives n = 231, and the texel
    // becomes red 231, green 1156 mod 256 = 132, blue 11 - 231 wrapped to 36, alpha 693 mod 256 =
    // 181.
    const uint8_t n = uint8_t((x * 73 + y * 151) ^ (x * y * 7));
    // The column test comes first, so where a transparent column crosses an opaque row, as at (0,
    // 0), alpha is 0 and not 255.
    const uint8_t alpha = x % 5 == 0 ? 0 : y % 4 == 0 ? 255 : uint8_t(n * 3);
    return {n, uint8_t(n * 5 + y), uint8_t(x * 11 - n), alpha};
}

// Fixture with one picture that has alpha and one that has none. A test draws or queries with them
// and may change the colour, view and blend mode, which PutDrawingBack resets both between two
// drawings and at the end.
class DrawShortcuts : public GraphicsTest {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        // SwitchedOffNoneIsTaken sets this flag to false and does not set it back itself, so it is
        // handed to keep before any test body runs.
        keep.Keep(KGraphic::g_drawShortcuts);
        ASSERT_TRUE(Load(picture, "noise.tga", MakeTga(100, 70, 32, Noise)));
        ASSERT_TRUE(Load(opaque, "noise24.tga", MakeTga(90, 60, 24, Noise)));
    }
    // The fixture's members outlive TearDown, so picture can still be used here to reset its blend
    // mode.
    void TearDown() override { PutDrawingBack(); }
    // What a case may have changed: the colour, the view, the blend mode.
    void PutDrawingBack() {
        KGraphic::SetDrawColor(1, 1, 1, 1);
        KGraphic::ResetView();
        // Colour and view are static settings, but the blend mode is set through a picture. Only
        // picture has it changed by a case, so opaque needs no reset.
        picture.SetBlendMode(true);
    }

    // The frame drawn on a grey screen with the shortcuts on or off.
    std::vector<unsigned char> DrawnWith(bool shortcuts, const std::function<void()>& draw) {
        // Three different grey levels, none of them black, let both a wrong share of the
        // background and a swapped channel change the bytes.
        return ReadFrameDrawnWith(gl, shortcuts, draw, 0.3f, 0.4f, 0.5f);
    }

    KRestoredState keep;
    KGraphic picture;
    KGraphic opaque;
};

// The pictures arrive as parameters, so the lambdas in the table capture nothing and the table
// does not depend on the fixture.
struct KDrawCase {
    const char* label;
    std::function<void(KGraphic& picture, KGraphic& opaque)> draw;
};

TEST_F(DrawShortcuts, EveryOperationDrawsTheSameBytes) {
    const KDrawCase cases[] = {
        {"Blit", [](KGraphic& p, KGraphic&) { p.Blit(0, 0, 100, 70, 13, 17, false, false); }},
        {"Blit flipped, part",
         [](KGraphic& p, KGraphic&) { p.Blit(10, 5, 90, 65, 300, 200, true, true); }},
        {"Blit of a fractional rectangle",
         [](KGraphic& p, KGraphic&) { p.Blit(0.5f, 0.25f, 80.75f, 60.5f, 20, 30, false, false); }},
        {"BlitAlpha",
         [](KGraphic& p, KGraphic&) { p.BlitAlpha(0, 0, 100, 70, 7, 9, false, false); }},
        {"BlitAlpha flipped",
         [](KGraphic& p, KGraphic&) { p.BlitAlpha(3, 4, 97, 66, 401, 303, true, false); }},
        {"BlitAlpha additive",
         [](KGraphic& p, KGraphic&) {
             // The switch stays on the picture after the case, so PutDrawingBack has to run before
             // the second drawing and before the next case.
             p.SetBlendMode(false);
             p.BlitAlpha(0, 0, 100, 70, 50, 60, false, true);
         }},
        {"BlitAlpha faded",
         [](KGraphic& p, KGraphic&) {
             KGraphic::SetDrawColor(1, 1, 1, 0.5f);
             p.BlitAlpha(0, 0, 100, 70, 50, 60, false, false);
         }},
        {"BlitAlpha tinted",
         [](KGraphic& p, KGraphic&) {
             // Three different factors: the texture colour has to be multiplied by the draw colour
             // here, so writing texels unmodified would give other bytes.
             KGraphic::SetDrawColor(0.5f, 1, 0.25f, 1);
             p.BlitAlpha(0, 0, 100, 70, 50, 60, false, false);
         }},
        {"BlitAlpha of a fractional rectangle",
         [](KGraphic& p, KGraphic&) { p.BlitAlpha(1.5f, 0, 99, 69.5f, 50, 60, false, false); }},
        {"BlitAlpha, 24-bit picture",
         [](KGraphic&, KGraphic& o) { o.BlitAlpha(0, 0, 90, 60, 120, 140, false, false); }},
        {"BlitAlpha in a shifted view",
         [](KGraphic& p, KGraphic&) {
             KGraphic::SetWorldView(12, -7, 0, 1, false);
             p.BlitAlpha(0, 0, 100, 70, 50, 60, false, false);
         }},
        {"BlitAlpha in a view shifted by half a pixel",
         [](KGraphic& p, KGraphic&) {
             // With half a pixel of shift the pixel centres no longer meet the texel centres, so
             // linear filtering mixes neighbours where nearest would pick one.
             KGraphic::SetWorldView(0.5f, 0, 0, 1, false);
             p.BlitAlpha(0, 0, 100, 70, 50, 60, false, false);
         }},
        {"BlitAlpha in a zoomed view",
         [](KGraphic& p, KGraphic&) {
             KGraphic::SetWorldView(0, 0, 0, 1.3f, false);
             p.BlitAlpha(0, 0, 100, 70, 250, 160, false, false);
         }},
        {"BlitAlpha in a turned view",
         [](KGraphic& p, KGraphic&) {
             KGraphic::SetWorldView(0, 0, 17, 1, false);
             p.BlitAlpha(0, 0, 100, 70, 250, 160, false, false);
         }},
        {"BlitAlpha with linear filtering",
         [](KGraphic& p, KGraphic&) {
             KGraphic::SetTextureFiltering(true);
             p.BlitAlpha(0, 0, 100, 70, 250, 160, false, false);
             KGraphic::SetTextureFiltering(false);
         }},
        {"RectFx unturned",
         [](KGraphic& p, KGraphic&) {
             p.BlitAlphaRectFx(0, 0, 100, 70, 30, 40, 0, 1, 1, false, false);
         }},
        {"RectFx zoomed",
         [](KGraphic& p, KGraphic&) {
             // The 100 x 70 rectangle grows to 107.35 x 75.145 pixels, so its edges fall between
             // pixels and the sampling step is not a whole texel.
             p.BlitAlphaRectFx(0, 0, 100, 70, 230, 140, 0, 1.0735f, 1, false, false);
         }},
        {"RectFx turned, half alpha",
         [](KGraphic& p, KGraphic&) {
             p.BlitAlphaRectFx(5, 5, 95, 65, 230, 140, 33, 1.4f, 0.5f, true, false);
         }},
        {"BlitTiled turned",
         [](KGraphic& p, KGraphic&) { p.BlitTiled(-256, -256, 1024, 1024, 2, 23.5f); }},
        {"BlitTiled turned, faded",
         [](KGraphic& p, KGraphic&) {
             KGraphic::SetDrawColor(1, 1, 1, 0.75f);
             p.BlitTiled(-256, -256, 1024, 1024, 2, 201);
         }},
        {"pictures over each other",
         [](KGraphic& p, KGraphic& o) {
             // The four drawings overlap, pixel (150, 130) being covered by all of them, so state
             // wrongly left behind by one shows in the next, and a wrong pixel below carries
             // through the blending above it.
             o.Blit(0, 0, 90, 60, 100, 100, false, false);
             p.BlitAlpha(0, 0, 100, 70, 120, 110, false, false);
             KGraphic::DrawFilledRect(110, 105, 200, 150, 1, 0.5f, 0, 0.5f);
             p.BlitAlphaRectFx(0, 0, 100, 70, 130, 120, 10, 1.2f, 1, false, true);
         }},
    };
    for (const bool linear : {false, true}) {
        for (const KDrawCase& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (linear ? ", linear" : ", nearest"));
            KGraphic::SetTextureFiltering(linear);
            // OpenGL stores the filter with each texture object, so the setting is applied again
            // with each picture's texture bound.
            for (KGraphic* p : {&picture, &opaque}) {
                glBindTexture(GL_TEXTURE_2D, p->GetTextureName());
                KGraphic::SetTextureFiltering(linear);
            }
            const auto plain = DrawnWith(false, [&] { c.draw(picture, opaque); });
            // A case changes colour, view or blend mode without undoing it. Without this reset the
            // second frame would start from another state than the first, and a difference would
            // say nothing about the shortcuts.
            PutDrawingBack();
            const auto quick = DrawnWith(true, [&] { c.draw(picture, opaque); });
            PutDrawingBack();
            // The frames must match exactly, with no tolerance. EXPECT_TRUE keeps pixel values out
            // of the failure message; the trace above names the case.
            EXPECT_TRUE(plain == quick);
        }
    }
}

// Which shortcut a quad takes, read from what BeginDrawShortcuts reports and from the state
// it set; the state after EndDrawShortcuts is the plain one again.
TEST_F(DrawShortcuts, EachIsTakenOnlyWhereTheResultIsKnown) {
    // Each row gives a state, a source rectangle and the three expected answers. By these rows,
    // replacing needs a white colour and the modulate mode, the alpha test follows blending, and
    // nearest needs whole source coordinates and a view and viewport that map one texel to one
    // pixel. The three are independent: the faded row loses only the first, the turned row only
    // the last.
    const struct {
        const char* label;
        std::function<void()> setUp;
        bool blended;
        float sx1, sy1, sx2, sy2;
        bool replaced, alphaTested, nearest;
    } cases[] = {
        {"plain view, white, blended", [] {}, true, 0, 0, 100, 70, true, true, true},
        {"not blended", [] {}, false, 0, 0, 100, 70, true, false, true},
        {"faded", [] { KGraphic::SetDrawColor(1, 1, 1, 0.5f); }, true, 0, 0, 100, 70, false, true,
         true},
        {"tinted", [] { KGraphic::SetDrawColor(1, 0.9f, 1, 1); }, false, 0, 0, 100, 70, false,
         false, true},
        {"fractional rectangle", [] {}, true, 0, 0, 99.5f, 70, true, true, false},
        {"view shifted by whole pixels", [] { KGraphic::SetWorldView(3, -4, 0, 1, false); }, true,
         0, 0, 100, 70, true, true, true},
        {"view shifted by a fraction", [] { KGraphic::SetWorldView(0, 0.25f, 0, 1, false); }, true,
         0, 0, 100, 70, true, true, false},
        {"zoomed view", [] { KGraphic::SetWorldView(0, 0, 0, 2, false); }, true, 0, 0, 100, 70,
         true, true, false},
        {"turned view", [] { KGraphic::SetWorldView(0, 0, 90, 1, false); }, true, 0, 0, 100, 70,
         true, true, false},
        {"viewport larger than the screen", [] { glViewport(0, 0, 1280, 960); }, true, 0, 0, 100,
         70, true, true, false},
        {"another texture mode", [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL); },
         false, 0, 0, 100, 70, false, false, true},
    };
    // Filtering starts out linear, since otherwise the filter would be nearest whether or not the
    // shortcut was taken.
    KGraphic::SetTextureFiltering(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        KGraphic::ResetView();
        glViewport(0, 0, 640, 480);
        glBindTexture(GL_TEXTURE_2D, picture.GetTextureName());
        KGraphic::SetTextureFiltering(true);
        // Runs after the resets above, so a row's own change to the view or viewport is not
        // overwritten and does not reach the next row.
        c.setUp();
        // Read after setUp because one row selects GL_DECAL; that mode, not GL_MODULATE, is what
        // must be there in the end.
        GLint modeBefore = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &modeBefore);

        const KDrawShortcuts taken =
            BeginDrawShortcuts(GL_TEXTURE_2D, c.blended, c.sx1, c.sy1, c.sx2, c.sy2);
        EXPECT_EQ(taken.replaced, c.replaced);
        EXPECT_EQ(taken.alphaTested, c.alphaTested);
        EXPECT_EQ(taken.nearest, c.nearest);
        GLint mode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        // The reported flags alone would not prove that OpenGL was changed, so the mode, the alpha
        // test and the filter are each queried as well.
        EXPECT_EQ(mode, c.replaced ? GL_REPLACE : modeBefore);
        EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST), GLboolean(c.alphaTested));
        GLint filter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
        EXPECT_EQ(filter, c.nearest ? GL_NEAREST : GL_LINEAR);

        // The value returned by BeginDrawShortcuts is handed back here, so the two calls belong in
        // pairs around a drawing.
        EndDrawShortcuts(taken);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        EXPECT_EQ(mode, modeBefore);
        EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
        // Both filters are checked after the end, so a nearest setting undone for only one of them
        // is caught.
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        EXPECT_EQ(filter, GL_LINEAR);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
        EXPECT_EQ(filter, GL_LINEAR);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // Undoes what the GL_DECAL row and the colour rows set; the view and viewport are reset at
        // the top of the loop.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        KGraphic::SetDrawColor(1, 1, 1, 1);
    }
    glViewport(0, 0, 640, 480);
    KGraphic::SetTextureFiltering(false);
}

TEST_F(DrawShortcuts, SwitchedOffNoneIsTaken) {
    KGraphic::g_drawShortcuts = false;
    // These are the arguments of the first row in the table above, which takes all three
    // shortcuts, so only the switch can account for none being taken.
    const KDrawShortcuts taken = BeginDrawShortcuts(GL_TEXTURE_2D, true, 0, 0, 100, 70);
    EXPECT_FALSE(taken.replaced || taken.alphaTested || taken.nearest);
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EndDrawShortcuts(taken);
}

} // namespace
