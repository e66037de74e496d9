// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A frame that asks for the same drawing as the frame last shown is not drawn, and any frame
// that differs, or that the window needs again, is drawn exactly as it would be without the
// comparison: the shown frame is drawn, then the screen painted over in a colour no frame
// uses, then the next frame; a skipped frame leaves that colour everywhere, a drawn one must
// give the pixels of the same frame drawn on its own.
#include "platform/KGameWindow.h"
#include "platform/WindowState.h"
#include "tests/graphics/TestPictures.h"

#include <GL/gl.h>
#include <SDL.h>

#include <functional>

namespace {

KRgba Stripes(int x, int y) {
    return {uint8_t(x * 8), uint8_t(y * 8), uint8_t((x + y) % 2 * 255), 255};
}
KRgba Disc(int x, int y) {
    const int dx = x - 16;
    const int dy = y - 16;
    return {200, 40, 90, uint8_t(dx * dx + dy * dy < 150 ? 255 : 0)};
}

// The pictures a frame draws, as a scene holds them.
struct KFramePictures {
    KGraphic background;
    KGraphic sprite;
    KGraphic other;
};

// What the frame's drawing differs in from the shown frame, if anything.
struct KFrameChange {
    int spriteX = 200;
    float rectRed = 1.0f;
    bool otherPicture = false;
    bool lastBlitLeftOut = false;
    bool extraBlit = false;
};

void DrawFrame(KFramePictures& p, const KFrameChange& change) {
    KGraphic::ResetView();
    p.background.BlitTiled(-256, -256, 1024, 1024, 2.0f, 30.0f);
    KGraphic::SetDrawColor(1, 1, 1, 0.75f);
    KGraphic& sprite = change.otherPicture ? p.other : p.sprite;
    sprite.BlitAlpha(0, 0, 32, 32, int16_t(change.spriteX), 150, false, false);
    KGraphic::SetDrawColor(1, 1, 1, 1);
    KGraphic::DrawFilledRect(40, 300, 240, 340, change.rectRed, 0.5f, 0.25f, 0.5f);
    if (!change.lastBlitLeftOut) {
        p.sprite.BlitAlphaRectFx(0, 0, 32, 32, 400, 200, 20.0f, 1.5f, 0.9f, true, false);
    }
    if (change.extraBlit) {
        p.sprite.BlitAlpha(0, 0, 32, 32, 500, 400, false, false);
    }
}

// The window told the game what it showed is gone.
void SendWindowEvent(uint8_t kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    HandleWindowEvent(event);
}

class FrameRecord : public GraphicsTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GraphicsTest::SetUp());
        keptFrameLost = g_windowState.frameLost;
        ASSERT_TRUE(Load(pictures.background, "stripes.tga", MakeTga(32, 32, 32, Stripes)));
        ASSERT_TRUE(Load(pictures.sprite, "disc.tga", MakeTga(32, 32, 32, Disc)));
        ASSERT_TRUE(Load(pictures.other, "disc2.tga", MakeTga(32, 32, 32, Disc)));
        KGraphic::ForgetShownFrame();
    }
    void TearDown() override {
        KGraphic::ForgetShownFrame();
        g_windowState.frameLost = keptFrameLost;
    }

    static void PaintOver() {
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The frame drawn on its own, after nothing shown.
    std::vector<unsigned char> DrawnAlone(const KFrameChange& change) {
        KGraphic::ForgetShownFrame();
        PaintOver();
        DrawFrame(pictures, change);
        EXPECT_TRUE(KGraphic::FinishFrame(false));
        return gl.ReadPixels();
    }

    KFramePictures pictures;
    bool keptFrameLost = false;
};

TEST_F(FrameRecord, EachChangeToDrawOrSkip) {
    struct Case {
        const char* what;
        KFrameChange change;
        std::function<void(KFramePictures&)> between;
        bool drawn;
    };
    const auto nothing = [](KFramePictures&) {};
    const Case cases[] = {
        {"the same drawing", {}, nothing, false},
        {"a blit moved by a pixel", {.spriteX = 201}, nothing, true},
        {"a rectangle's colour changed", {.rectRed = 0.75f}, nothing, true},
        {"another picture at the same place", {.otherPicture = true}, nothing, true},
        {"the same picture loaded again",
         {},
         [this](KFramePictures& p) {
             ASSERT_TRUE(Load(p.sprite, "disc3.tga", MakeTga(32, 32, 32, Disc)));
         },
         true},
        {"the last blit left out", {.lastBlitLeftOut = true}, nothing, true},
        {"one blit more", {.extraBlit = true}, nothing, true},
        {"the window uncovered",
         {},
         [](KFramePictures&) { SendWindowEvent(SDL_WINDOWEVENT_EXPOSED); },
         true},
        {"the window resized",
         {},
         [](KFramePictures&) { SendWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KGraphic::ForgetShownFrame();
        DrawFrame(pictures, {});
        KGameWindow::TakeFrameLost();
        ASSERT_TRUE(KGraphic::FinishFrame(false)) << "a first frame is always shown";
        c.between(pictures);
        PaintOver();
        DrawFrame(pictures, c.change);
        const bool drawn = KGraphic::FinishFrame(KGameWindow::TakeFrameLost());
        EXPECT_EQ(drawn, c.drawn);
        const std::vector<unsigned char> screen = gl.ReadPixels();
        if (drawn) {
            EXPECT_TRUE(screen == DrawnAlone(c.change)) << "drawn otherwise than on its own";
        } else {
            const unsigned char painted[4] = {0, 255, 0, 255};
            bool untouched = true;
            for (size_t i = 0; i < screen.size() && untouched; i += 4) {
                untouched = std::equal(painted, painted + 4, &screen[i]);
            }
            EXPECT_TRUE(untouched) << "a skipped frame drew into the screen";
        }
    }
}

TEST_F(FrameRecord, APictureFreedWhileItsDrawingIsKeptBackIsDrawnFirst) {
    DrawFrame(pictures, {});
    ASSERT_TRUE(KGraphic::FinishFrame(true));
    PaintOver();
    // The same frame so far, kept back; then the scene ends and frees what it drew.
    DrawFrame(pictures, {});
    pictures.sprite.FreePicture();
    pictures.background.FreePicture();
    EXPECT_TRUE(KGraphic::FinishFrame(false));
    const std::vector<unsigned char> screen = gl.ReadPixels();
    ASSERT_TRUE(Load(pictures.background, "stripes.tga", MakeTga(32, 32, 32, Stripes)));
    ASSERT_TRUE(Load(pictures.sprite, "disc.tga", MakeTga(32, 32, 32, Disc)));
    EXPECT_TRUE(screen == DrawnAlone({}));
}

TEST_F(FrameRecord, PixelsReadInTheMiddleOfAKeptBackFrameShowItsDrawing) {
    DrawFrame(pictures, {});
    ASSERT_TRUE(KGraphic::FinishFrame(true));
    PaintOver();
    DrawFrame(pictures, {});
    const std::vector<unsigned char> screen = gl.ReadPixels();
    EXPECT_TRUE(KGraphic::FinishFrame(false)) << "drawn once read";
    EXPECT_TRUE(screen == DrawnAlone({}));
}

} // namespace
