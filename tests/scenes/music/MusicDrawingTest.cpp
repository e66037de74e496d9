// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the pieces of the note strip land, and what the frame puts on the screen.
#include "tests/scenes/music/MusicTestFixture.h"

#include "graphics/KGraphic.h"

#include <algorithm>
#include <string>

namespace {

using Layout = std::vector<std::pair<int, int>>; // position, x

Layout LayoutFor(int16_t answerCount, int16_t slide) {
    int16_t saved = g_musicAnswerCount;
    g_musicAnswerCount = answerCount;
    MusicStripPiece pieces[kMusicStripCapacity];
    int count = LayoutNoteStrip(slide, pieces, kMusicStripCapacity);
    g_musicAnswerCount = saved;
    Layout layout;
    for (int i = 0; i < count; ++i) {
        layout.emplace_back(pieces[i].position, pieces[i].x);
    }
    return layout;
}

struct StripCase {
    int16_t answerCount;
    Layout expected;
};

class NoteStripLayout : public ::testing::TestWithParam<StripCase> {};

TEST_P(NoteStripLayout, CentresTheNextPieceAndFillsBothSides) {
    EXPECT_EQ(LayoutFor(GetParam().answerCount, 0), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    MusicGame, NoteStripLayout,
    ::testing::Values(
        // The first stage: the pulsing piece in the middle, cards to the right edge.
        StripCase{0, {{0, 252}, {1, 370}, {2, 451}, {3, 568}}},
        // Every piece before the middle one is drawn, the one past the left edge included.
        StripCase{5,
                  {{5, 271},
                   {6, 352},
                   {7, 469},
                   {8, 545},
                   {4, 153},
                   {3, 77},
                   {2, -40},
                   {1, -121},
                   {0, -239}}},
        // Far into a sequence the left side stops at the first piece beyond x = -136.
        StripCase{
            10,
            {{10, 252}, {11, 369}, {12, 445}, {13, 563}, {9, 171}, {8, 53}, {7, -23}, {6, -140}}}));

TEST(NoteStripSlide, ShiftsEveryPieceByTwiceTheOffset) {
    for (int16_t count : {int16_t{0}, int16_t{5}, int16_t{10}}) {
        Layout rest = LayoutFor(count, 0);
        Layout shifted = LayoutFor(count, 23);
        // The edge tests see the offset too, so the outermost piece may come or go.
        ASSERT_GE(shifted.size() + 1, rest.size());
        for (size_t i = 0; i < std::min(rest.size(), shifted.size()); ++i) {
            EXPECT_EQ(shifted[i].first, rest[i].first);
            EXPECT_EQ(shifted[i].second, rest[i].second + 46);
        }
    }
}

TEST(NoteStripSlide, OffsetCountsOnceInTheEdgeTests) {
    // At rest piece 6 of a ten-note strip ends the left side at x = -140; pushed right by an
    // offset of 2 its layout x is -138, still beyond the edge, so piece 5 stays off.
    Layout shifted = LayoutFor(10, 2);
    EXPECT_EQ(shifted.back(), (std::pair<int, int>{6, -136}));
    // An offset of 4 brings piece 6 to a layout x of -136, so piece 5 is drawn too.
    EXPECT_EQ(LayoutFor(10, 4).back(), (std::pair<int, int>{5, -213}));
}

TEST(NoteStripLayoutBounds, NeverWritesPastTheGivenCapacity) {
    g_musicAnswerCount = 200;
    MusicStripPiece pieces[3];
    EXPECT_EQ(LayoutNoteStrip(0, pieces, 3), 3);
    g_musicAnswerCount = 0;
}

class MusicScreen : public MusicGameTest {};

// The turned tiled background is larger than the screen at every angle, so no scene needs
// to clear it.
TEST_F(MusicScreen, BackgroundCoversTheScreenAtAnyAngle) {
    ASSERT_GT(g_musicBackground->GetWidth(), 0.0f) << "the background did not load";
    SilenceSounds();
    for (float angle : {0.0f, 44.9f, 133.0f, 271.5f}) {
        KGraphic::SetClearColor(1, 0, 1, 1);
        KGraphic::SetWorldView(0, 0, 0, 1, true);
        g_musicScene.backgroundAngle = angle;
        Frame();
        std::vector<unsigned char> pixels = gl.ReadPixels();
        int magenta = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            if (pixels[i] == 255 && pixels[i + 1] == 0 && pixels[i + 2] == 255) {
                ++magenta;
            }
        }
        EXPECT_EQ(magenta, 0) << "angle " << angle;
    }
    KGraphic::SetClearColor(0, 0, 0, 1);
}

// Held, F4 starts over on every frame, and each of those frames shows the whole new game, not
// the old picture with the pointer's trails over it.
TEST_F(MusicScreen, AnF4FrameShowsTheWholeScreen) {
    SilenceSounds();
    Frame(20);
    KGraphic::SetClearColor(1, 0, 1, 1);
    KGraphic::SetWorldView(0, 0, 0, 1, true);
    input.keys[kKeyF4] = true;
    Frame();
    input.keys[kKeyF4] = false;
    KGraphic::SetClearColor(0, 0, 0, 1);
    const std::vector<unsigned char> pixels = gl.ReadPixels();
    int magenta = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        magenta += pixels[i] == 255 && pixels[i + 1] == 0 && pixels[i + 2] == 255 ? 1 : 0;
    }
    EXPECT_EQ(magenta, 0);
    EXPECT_EQ(g_musicState, kMusicNewGame);
}

// The pixels inside an animal's cell in a frame drawn mid-spin in the given state.
std::vector<unsigned char> CellDuringSpin(const KOffscreenGl& gl, uint8_t state, int animal) {
    g_musicState = state;
    g_musicScene.spinAngle = 90;
    g_musicScene.spinSpeed = 0;
    g_musicScene.backgroundAngle = 10;
    g_musicScene.stripPhase = 0;
    for (MusicAnimal& a : g_musicAnimals) {
        a.zoom = 1.0f;
        a.growth = 0;
    }
    MusicGameFrame();
    std::vector<unsigned char> screen = gl.ReadPixels();
    std::vector<unsigned char> cell;
    for (int y = 160; y < 278; ++y) {
        auto row = screen.begin() + (y * 640 + 126 * animal + 4) * 4;
        cell.insert(cell.end(), row, row + 120 * 4);
    }
    return cell;
}

// After a wrong answer neighbours turn in opposite directions: animals 1 and 3 as in every
// spin, animals 0, 2 and 4 the other way.
TEST_F(MusicScreen, WrongAnswerSpinsEveryOtherAnimalBackwards) {
    ASSERT_GT(g_musicAnimalsPicture->GetWidth(), 0.0f) << "the animals did not load";
    SilenceSounds();
    g_musicAnswerCount = 0;
    for (int animal : {1, 3}) {
        EXPECT_EQ(CellDuringSpin(gl, kMusicStageCompleted, animal),
                  CellDuringSpin(gl, kMusicWrongAnswer, animal))
            << "animal " << animal;
    }
    for (int animal : {0, 2, 4}) {
        EXPECT_NE(CellDuringSpin(gl, kMusicStageCompleted, animal),
                  CellDuringSpin(gl, kMusicWrongAnswer, animal))
            << "animal " << animal;
    }
}

} // namespace
