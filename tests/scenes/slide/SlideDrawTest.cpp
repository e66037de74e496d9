// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the slide game draws: the board at half size about the centre, the wrap copies of a
// sliding band, the sinking fade of a win.
#include "tests/scenes/slide/SlideTestFixture.h"

#include "tests/support/TestSupport.h"

namespace {

// Screen point of a board point: the board is shown at half size about the centre.
int ScreenX(int boardX) {
    return 160 + boardX / 2;
}
int ScreenY(int boardY) {
    return 120 + boardY / 2;
}

const int kBoardLeft = 320 - kTestAnimalWidth / 2 - 2 * kPitch;
const int kBandMiddleY = ScreenY(kSlideBoardTop + kTestAnimalHeight / 2);

TEST_F(SlideGameTest, BoardIsDrawnAtHalfSizeAboutTheCentre) {
    Start(1);
    for (int p = 0; p < kSlidePositions; ++p) {
        const int x = ScreenX(kBoardLeft + p * kPitch + kTestAnimalWidth / 2);
        EXPECT_EQ(gl.ReadPixel(x, kBandMiddleY), TestAnimalColour(g_slideGame.cells[p][0]))
            << "position " << p;
    }
}

struct KWrapCase {
    const char* name;
    uint8_t key;
    int sourcePosition;
    int screenX;
};
void PrintTo(const KWrapCase& c, std::ostream* out) {
    *out << c.name;
}

class SlideWrapTest : public SlideGameTest, public ::testing::WithParamInterface<KWrapCase> {};

TEST_P(SlideWrapTest, ThePieceLeavingOneEndShowsAtTheOther) {
    const KWrapCase& c = GetParam();
    Start(1);
    const int16_t animal = g_slideGame.cells[c.sourcePosition][0];
    Press(c.key);
    Frame(1);
    ReleaseAll();
    // 20 frames into the slide: 160 board pixels.
    Frame(19);
    EXPECT_EQ(gl.ReadPixel(c.screenX, kBandMiddleY), TestAnimalColour(animal));
}

// Right: the copy of position 4 enters at board x -530 + 160, screen -25 to 75.
// Left: the copy of position 0 enters at board x 970 - 160, screen 565 to 665.
INSTANTIATE_TEST_SUITE_P(Slide, SlideWrapTest,
                         ::testing::Values(KWrapCase{"Right", kKeyRight, 4, 30},
                                           KWrapCase{"Left", kKeyLeft, 0, 610}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlideGameTest, AWonBoardSinksAndFadesOut) {
    Start(1);
    Solve();
    Frame(1);
    ASSERT_TRUE(g_slideGame.won);
    Frame(50);
    ASSERT_NEAR(g_slideGame.fade, 0.5f, 0.001f);
    // The selected band's translucent red bar, added to the background.
    const unsigned bar = kTestBackgroundColour + 0x4c0000;
    const int x = ScreenX(320);
    // Half faded, the band has sunk 50 board pixels: 25 screen pixels below its place.
    const int top = ScreenY(kSlideBoardTop) + 25;
    EXPECT_TRUE(IsNearColour(gl.ReadPixel(x, top - 5), bar));
    EXPECT_TRUE(IsNearColour(gl.ReadPixel(x, top + 5),
                             BlendColour(TestAnimalColour(g_slideGame.target), bar, 0.5f)));
}

} // namespace

namespace {

// A rising band fades in over the last 150 board pixels of its way: at 94 pixels to go (one
// frame after set-up at the first level) it shows at 1 - 94 / 150 of its colour, 94 board
// pixels below its place.
TEST_F(SlideGameTest, ARisingBandFadesInOnItsWayUp) {
    ASSERT_TRUE(StartSlideGame());
    Frame();
    ASSERT_FLOAT_EQ(g_slideGame.drop[0], 94.0f);
    const float opacity = 1.0f - 94.0f / 150.0f;
    const int x = ScreenX(kBoardLeft + 2 * kPitch + kTestAnimalWidth / 2);
    const int y = ScreenY(kSlideBoardTop + 94 + kTestAnimalHeight / 2);
    const unsigned expected =
        BlendColour(TestAnimalColour(g_slideGame.cells[2][0]), kTestBackgroundColour, opacity);
    EXPECT_TRUE(IsNearColour(gl.ReadPixel(x, y), expected))
        << std::hex << gl.ReadPixel(x, y) << " " << expected;
    // Above it, where the band stands once risen, only the selection bar over the background.
    const unsigned bar = kTestBackgroundColour + 0x4c0000;
    EXPECT_TRUE(IsNearColour(gl.ReadPixel(x, ScreenY(kSlideBoardTop + 20)), bar));
}

} // namespace
