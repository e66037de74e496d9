// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules of the slide game, frame by frame: slides, selection, set-up, wins, F4, Escape
// and the failed starts.
#include "tests/scenes/slide/SlideTestFixture.h"

#include "audio/KAudioTrack.h"
#include "scenes/menu/MainMenu.h"
#include "shell/Scene.h"
#include "tests/support/TestSupport.h"

#include <algorithm>

namespace {

// Drives the slide game one frame at a time with scripted keys, buttons and mouse, and checks its
// global state between frames. Most tests start at a level, copy a band, press something, run a
// counted number of frames and compare the band with a rotated copy. Input stays down until it is
// released, so tests release it wherever a second slide or selection would spoil the count. Failed
// starts are provoked by removing data files, then judged by the frame routine, the recorded
// messages and the picture slots.
bool ReportedMissingAnimals() {
    return std::any_of(RecordedMessages().begin(), RecordedMessages().end(),
                       [](const KRecordedMessage& m) {
                           return m.title == "Missing file" && m.text == "Missing animals graphics";
                       });
}

TEST_F(SlideGameTest, StartSetsUpAShuffledBoardAtTheKeptLevel) {
    Start(3);
    EXPECT_EQ(g_slideGame.bandCount, 3.0f);
    EXPECT_EQ(g_slideGame.selectedBand, 0);
    EXPECT_NE(g_slideGame.cells[2][0], g_slideGame.target);
    EXPECT_TRUE(g_slideAnimals[4] && g_slidePanel && g_slideSelector && g_slideBackground);
    const KSlideLayout layout = GetSlideLayout();
    EXPECT_EQ(layout.pitch, kPitch);
    // Centres the middle one of the five positions: position 2 lies two pitches right of this
    // edge, at 320 less half an animal's width.
    EXPECT_EQ(layout.left, 320 - kTestAnimalWidth / 2 - 2 * kPitch);
}

TEST_F(SlideGameTest, FirstRightSlideAtLevelOneMovesPositionFourToZero) {
    Start(1);
    const KBand before = Band(0);
    Press(kKeyRight);
    Frame(1);
    ReleaseAll();
    EXPECT_EQ(g_slideGame.velocity[0], kSlideSpeed);
    // With the frame above this makes kSlideFrames - 1 frames, one short of the slide's end.
    Frame(kSlideFrames - 2);
    EXPECT_EQ(Band(0), before) << "the pieces change places only when the slide ends";
    EXPECT_EQ(g_slideGame.offset[0], (kSlideFrames - 1) * kSlideSpeed);
    Frame(1);
    EXPECT_EQ(g_slideGame.cells[0][0], before[4]);
    // Rotating by 1 moves each piece one position to the right, and the piece at position 4 wraps
    // round to 0.
    EXPECT_EQ(Band(0), Rotated(before, 1));
    // The last step is a small jump into place.
    EXPECT_EQ(g_slideGame.offset[0], 0);
    EXPECT_EQ(g_slideGame.velocity[0], 0);
}

TEST_F(SlideGameTest, HeldRightSlidesAgainAsSoonAsTheSlideEnds) {
    Start(3);
    // The board has to stay unsolved here: a slide that ended in a win would block input, and the
    // second slide would not start.
    KeepUnsolved(2);
    const KBand before = Band(0);
    Press(kKeyRight);
    Frame(kSlideFrames);
    EXPECT_EQ(Band(0), Rotated(before, 1));
    // The frame that ends a slide does not start the next one, even with the key held. The next
    // frame starts it and already moves it one step, so two slides take exactly twice
    // kSlideFrames.
    EXPECT_EQ(g_slideGame.velocity[0], 0);
    Frame(1);
    EXPECT_EQ(g_slideGame.velocity[0], kSlideSpeed);
    EXPECT_EQ(g_slideGame.offset[0], kSlideSpeed);
    Frame(kSlideFrames - 1);
    EXPECT_EQ(Band(0), Rotated(before, 2));
}

// Left wins when both keys are down. Leftward slides have negative velocity and offset, and end
// with the piece from position 0 at position 4.
TEST_F(SlideGameTest, LeftAndRightTogetherStartALeftSlide) {
    Start(3);
    KeepUnsolved(2);
    const KBand before = Band(0);
    Press(kKeyLeft);
    Press(kKeyRight);
    Frame(1);
    ReleaseAll();
    EXPECT_EQ(g_slideGame.velocity[0], -kSlideSpeed);
    EXPECT_EQ(g_slideGame.offset[0], -kSlideSpeed);
    Frame(kSlideFrames - 1);
    EXPECT_EQ(Band(0), Rotated(before, -1));
}

TEST_F(SlideGameTest, SlidingBandsMoveOnWhileTheSelectionChanges) {
    Start(3);
    KeepUnsolved(2);
    const KBand band0 = Band(0);
    const KBand band1 = Band(1);
    Press(kKeyRight);
    Frame(1);
    ReleaseAll();
    Press(kKeyDown);
    Frame(1);
    ReleaseAll();
    Press(kKeyLeft);
    Frame(1);
    ReleaseAll();
    EXPECT_EQ(g_slideGame.selectedBand, 1);
    // Band 0 started two frames before band 1, so this is enough for both to finish. With the keys
    // released neither can start a second slide, which would rotate it too far.
    Frame(kSlideFrames);
    EXPECT_EQ(Band(0), Rotated(band0, 1));
    EXPECT_EQ(Band(1), Rotated(band1, -1));
}

struct KSelectionCase {
    const char* name;
    int startBand;
    uint8_t key; // the key held for one frame, or kKeyCount for the button below
    int button;
    int expectedBand;
};
void PrintTo(const KSelectionCase& c, std::ostream* out) {
    *out << c.name;
}

class SlideSelectionTest : public SlideGameTest,
                           public ::testing::WithParamInterface<KSelectionCase> {};

// Level 3 has bands 0 to 2, so down from 2 gives 0 and up from 0 gives 2. Keys act in the first
// frame, while buttons need one more, because the first frame only records which button is
// pressed.
TEST_P(SlideSelectionTest, SelectionWrapsAtBothEnds) {
    const KSelectionCase& c = GetParam();
    Start(3);
    g_slideGame.selectedBand = c.startBand;
    if (c.key < kKeyCount) {
        Press(c.key);
    } else {
        HoldButton(c.button);
        // The press is seen by the board in the frame after the one that drew it.
        Frame(1);
        EXPECT_EQ(g_slideGame.selectedBand, c.startBand);
        EXPECT_EQ(g_slideGame.pressedButton, c.button);
    }
    Frame(1);
    EXPECT_EQ(g_slideGame.selectedBand, c.expectedBand);
}

INSTANTIATE_TEST_SUITE_P(
    Slide, SlideSelectionTest,
    ::testing::Values(KSelectionCase{"DownOnLastBand", 2, kKeyDown, 0, 0},
                      KSelectionCase{"UpOnFirstBand", 0, kKeyUp, 0, 2},
                      KSelectionCase{"Down", 0, kKeyDown, 0, 1},
                      KSelectionCase{"UpButton", 1, kKeyCount, 0, 0},
                      KSelectionCase{"DownButtonOnLastBand", 2, kKeyCount, 1, 0},
                      KSelectionCase{"UpButtonOnFirstBand", 0, kKeyCount, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The latch set by the first move blocks further ones: ten held frames go from band 0 to 1 and no
// further. It takes a frame without the key to clear it, after which the next press moves on to
// band 2.
TEST_F(SlideGameTest, HeldDownChangesTheSelectionOnce) {
    Start(4);
    Press(kKeyDown);
    Frame(10);
    EXPECT_EQ(g_slideGame.selectedBand, 1);
    ReleaseAll();
    Frame(1);
    EXPECT_FALSE(g_slideGame.selectLatch);
    Press(kKeyDown);
    Frame(1);
    EXPECT_EQ(g_slideGame.selectedBand, 2);
}

TEST_F(SlideGameTest, AHeldButtonKeepsTheSelectionLatched) {
    Start(4);
    KeepUnsolved(3);
    Press(kKeyDown);
    // Button 3 is the right slide button. It does not move the selection itself, but while held it
    // keeps the latch set.
    HoldButton(3);
    Frame(3);
    EXPECT_EQ(g_slideGame.selectedBand, 1);
    // Down released, but the slide button is still held.
    Press(kKeyDown, false);
    // Without the held button this frame would clear the latch, and the second press of Down would
    // move the selection to band 2.
    Frame(1);
    Press(kKeyDown);
    Frame(1);
    EXPECT_EQ(g_slideGame.selectedBand, 1);
    EXPECT_TRUE(g_slideGame.selectLatch);
    ReleaseAll();
    // The first frame still sees the button pressed in the frame before.
    Frame(1);
    EXPECT_TRUE(g_slideGame.selectLatch);
    Frame(1);
    EXPECT_FALSE(g_slideGame.selectLatch);
    Press(kKeyDown);
    Frame(1);
    EXPECT_EQ(g_slideGame.selectedBand, 2);
}

// The opposite keys leave the selection where it was, yet the latch is set as for a real move.
TEST_F(SlideGameTest, UpAndDownTogetherKeepTheSelection) {
    Start(3);
    g_slideGame.selectedBand = 1;
    Press(kKeyDown);
    Press(kKeyUp);
    Frame(1);
    EXPECT_EQ(g_slideGame.selectedBand, 1);
    EXPECT_TRUE(g_slideGame.selectLatch);
}

TEST_F(SlideGameTest, TargetIsNeverShownInBandZeroOfTheMiddleAfterSetUp) {
    for (int16_t level = 1; level <= kSlideMaxLevel; ++level) {
        for (uint32_t ticks = 0; ticks < 400; ++ticks) {
            // The tick count seeds the draw, so these are 400 repeatable boards for each level.
            // The step of 7919 spreads the seeds: 0, 7919, 15838 and so on up to 3159681.
            s_ticks = ticks * 7919u;
            SetupSlideBoard(level);
            ASSERT_GE(g_slideGame.target, 0);
            ASSERT_LT(g_slideGame.target, kSlidePositions);
            ASSERT_NE(g_slideGame.cells[2][0], g_slideGame.target)
                << "level " << level << " ticks " << s_ticks;
            for (int b = 0; b < level; ++b) {
                KBand band = Band(b);
                // Sorts a copy, so the board itself is untouched. A band that holds each animal
                // once sorts to 0, 1, 2, 3, 4, while a repeated or missing animal breaks that run.
                std::sort(band.begin(), band.end());
                ASSERT_EQ(band, (KBand{0, 1, 2, 3, 4})) << "each band holds every animal once";
            }
        }
    }
}

TEST_F(SlideGameTest, SetUpDrawsADifferentTargetFromTheLastOne) {
    g_slideGame.lastTarget = 3;
    // With a fixed seed the draw is known; step through ticks until it would repeat 3.
    for (uint32_t ticks = 0; ticks < 50; ++ticks) {
        s_ticks = ticks;
        // Set again in each pass because set-up stores its new draw here. Otherwise, after a pass
        // that drew 1, a draw of 3 would be allowed and the check below would fail wrongly.
        g_slideGame.lastTarget = 3;
        SetupSlideBoard(1);
        EXPECT_NE(g_slideGame.lastTarget, 3);
    }
}

// Level and wins before a win, and what they become after it. The third win at a level raises the
// level and clears the count, so level 1 with 2 wins becomes level 2 with 0. At level 8 the count
// is cleared but the level stays.
struct KWinCase {
    int16_t level;
    int16_t wins;
    int16_t expectedLevel;
    int16_t expectedWins;
};
void PrintTo(const KWinCase& c, std::ostream* out) {
    *out << "level " << c.level << ", wins " << c.wins;
}

class SlideWinTest : public SlideGameTest, public ::testing::WithParamInterface<KWinCase> {};

TEST_P(SlideWinTest, AWinFadesOutThenSetsUpTheNextBoard) {
    const KWinCase& c = GetParam();
    Start(c.level);
    // Set after the start and before the board is solved, so that the coming win is counted on top
    // of it.
    g_slideGame.winsAtLevel = c.wins;
    Solve();
    Frame(1);
    ASSERT_TRUE(g_slideGame.won);
    // No input while the win plays.
    const int selected = g_slideGame.selectedBand;
    Press(kKeyDown);
    Press(kKeyRight);
    // Starts at 1 to count the frame that found the win. The limit of 200 ends the loop if the
    // fade never does, and the frame count below then fails.
    int frames = 1;
    while (g_slideGame.won && frames < 200) {
        EXPECT_EQ(g_slideGame.selectedBand, selected);
        EXPECT_EQ(g_slideGame.velocity[selected], 0);
        Frame(1);
        ++frames;
    }
    // A fade from 1 in steps of 0.01 takes 100 frames, and the frame that found the win makes 101.
    // The tolerance of one allows for rounding in the repeated subtraction.
    EXPECT_NEAR(frames, 101, 1) << "the fade runs down 0.01 per frame";
    EXPECT_EQ(g_slideGame.level, c.expectedLevel);
    EXPECT_EQ(g_slideGame.winsAtLevel, c.expectedWins);
    EXPECT_EQ(g_slideGame.bandCount, c.expectedLevel);
    EXPECT_EQ(g_slideGame.fade, 0.0f);
    EXPECT_NE(g_slideGame.cells[2][0], g_slideGame.target);
}

INSTANTIATE_TEST_SUITE_P(Slide, SlideWinTest,
                         ::testing::Values(KWinCase{1, 0, 1, 1}, KWinCase{1, 2, 2, 0},
                                           KWinCase{7, 2, 8, 0}, KWinCase{8, 2, 8, 0}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + "Wins" +
                                    std::to_string(info.param.wins);
                         });

TEST_F(SlideGameTest, ThreeWinsAtLevelEightStayAtEight) {
    Start(8);
    for (int win = 0; win < 3; ++win) {
        Solve();
        // A win takes about 101 frames, so 120 reach well into the next board before it is solved
        // in turn.
        Frame(120);
    }
    EXPECT_EQ(g_slideGame.level, 8);
    EXPECT_EQ(g_slideGame.winsAtLevel, 0);
}

TEST_F(SlideGameTest, F4DuringASlideStartsOverAtLevelOne) {
    Start(3);
    KeepUnsolved(2);
    // The wins and the zoom are moved away from their starting values, so that the checks below
    // can tell a real reset from values that were never changed.
    g_slideGame.winsAtLevel = 2;
    g_slideGame.boardZoom = 0.75f;
    // Band 0, the one band the first level keeps.
    Press(kKeyRight);
    // Stops partway through the slide, so that F4 meets a band with both a velocity and an offset
    // to clear.
    Frame(5);
    ReleaseAll();
    ASSERT_EQ(g_slideGame.velocity[0], kSlideSpeed);
    ASSERT_GT(g_slideGame.offset[0], 0);
    Press(kKeyF4);
    Frame();
    ReleaseAll();
    EXPECT_EQ(g_slideGame.level, 1);
    EXPECT_EQ(g_slideGame.winsAtLevel, 0);
    EXPECT_EQ(g_slideGame.boardZoom, 0.5f);
    EXPECT_EQ(g_slideGame.bandCount, 1.0f);
    EXPECT_EQ(g_slideGame.selectedBand, 0);
    EXPECT_EQ(g_slideGame.velocity[0], 0);
    EXPECT_EQ(g_slideGame.offset[0], 0);
    EXPECT_EQ(g_slideGame.pressedButton, -1);
    EXPECT_NE(g_slideGame.cells[2][0], g_slideGame.target);
    EXPECT_EQ(g_frameRoutine, SlideGameFrame);
    // No slide carries on over the new board.
    const KBand fresh = Band(0);
    // Lasts as long as a whole slide: one left over from the old board would have ended by now and
    // rotated the band.
    Frame(kSlideFrames);
    EXPECT_EQ(Band(0), fresh);
    EXPECT_EQ(g_slideGame.offset[0], 0);
}

TEST_F(SlideGameTest, EscapeReturnsToTheMenuAndKeepsTheLevel) {
    Start(3);
    g_slideGame.winsAtLevel = 2;
    Press(kKeyEscape);
    Frame(1);
    EXPECT_EQ(g_frameRoutine, MainMenuFrame);
    EXPECT_FALSE(g_slidePanel || g_slideSelector || g_slideBackground || g_slidePointerArrow);
    EXPECT_FALSE(g_slideSound || g_slideWonSound || g_slideBeepSound);
    EXPECT_TRUE(std::none_of(g_slideAnimals.begin(), g_slideAnimals.end(),
                             [](const auto& slot) { return slot != nullptr; }));
    EXPECT_EQ(g_slideGame.level, 3);
    EXPECT_EQ(g_slideGame.winsAtLevel, 2);
    // Escape has already started the menu, so it is ended before the slide game starts in its
    // place.
    EndMainMenu();
    ReleaseAll();
    ASSERT_TRUE(StartSlideGame());
    // No level is given to this start, so the three bands come from the level kept across the
    // visit to the menu.
    EXPECT_EQ(g_slideGame.bandCount, 3.0f);
}

// Both keys take effect. Escape releases the pictures and hands over to the menu, and F4 still
// resets the level, wins and bands, but it must neither load the pictures again nor take the frame
// routine back.
TEST_F(SlideGameTest, EscapeAndF4InTheSameFrameLeaveAndResetTheBoardData) {
    Start(3);
    g_slideGame.winsAtLevel = 1;
    Press(kKeyEscape);
    Press(kKeyF4);
    Frame(1);
    EXPECT_EQ(g_frameRoutine, MainMenuFrame);
    EXPECT_FALSE(g_slidePanel);
    EXPECT_FALSE(g_slideAnimals[0]);
    EXPECT_EQ(g_slideGame.level, 1);
    EXPECT_EQ(g_slideGame.winsAtLevel, 0);
    EXPECT_EQ(g_slideGame.bandCount, 1.0f);
    EXPECT_FALSE(g_slideGame.won);
}

TEST_F(SlideGameTest, EndIsHarmlessTwiceAndBeforeAnyStart) {
    EndSlideGame();
    Start(1);
    EndSlideGame();
    EndSlideGame();
    EXPECT_FALSE(g_slidePanel);
    EXPECT_FALSE(g_musicTrack);
}

// The flag tells whether the missing file is one of the animals. Only those are reported as
// missing animals graphics; without the panel or the selector the start fails without that
// message.
struct KMissingCase {
    const char* name;
    const char* file;
    bool animal;
};
void PrintTo(const KMissingCase& c, std::ostream* out) {
    *out << c.name;
}

class SlideMissingPictureTest : public SlideGameTest,
                                public ::testing::WithParamInterface<KMissingCase> {};

TEST_P(SlideMissingPictureTest, StartFailsAndLeavesTheSceneAsItWas) {
    const KMissingCase& c = GetParam();
    // Removed before the start, which is when the pictures are loaded.
    data.Remove(c.file);
    EXPECT_FALSE(StartSlideGame());
    EXPECT_EQ(g_frameRoutine, OtherScene);
    EXPECT_EQ(ReportedMissingAnimals(), c.animal);
    // Pictures that did load must be released too: with only the panel's file gone, every animal
    // slot still has to end up empty.
    EXPECT_TRUE(std::none_of(g_slideAnimals.begin(), g_slideAnimals.end(),
                             [](const auto& slot) { return slot != nullptr; }));
    EXPECT_FALSE(g_slidePanel);
    EXPECT_FALSE(g_slideSelector);
}

INSTANTIATE_TEST_SUITE_P(
    Slide, SlideMissingPictureTest,
    ::testing::Values(KMissingCase{"Bee", "data\\gfx\\sliceg\\abeille.tga", true},
                      KMissingCase{"Hippo", "data\\gfx\\sliceg\\hippo.tga", true},
                      KMissingCase{"Duck", "data\\gfx\\sliceg\\canard.tga", true},
                      KMissingCase{"Panel", "data\\gfx\\sliceg\\slicemenu.tga", false},
                      KMissingCase{"Selector", "data\\gfx\\sliceg\\arrow.tga", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlideGameTest, AFailedStartFromTheMenuReturnsToTheMenu) {
    data.Remove("data\\gfx\\sliceg\\poule.tga");
    StartMainMenu();
    // The menu's slide item, (300, 19)-(450, 140).
    input.mouseX = 375;
    input.mouseY = 80;
    input.buttonDown = true;
    // This single frame takes the click, tries to start the slide game, fails and ends up back in
    // the menu.
    Frame(1);
    EXPECT_EQ(g_frameRoutine, MainMenuFrame);
    EXPECT_TRUE(ReportedMissingAnimals());
    EXPECT_FALSE(g_slidePanel || g_slideSound || g_slideAnimals[0]);
    EXPECT_TRUE(g_musicTrack != nullptr) << "the menu's own music track";
}

TEST_F(SlideGameTest, MissingBackgroundAndPointerArrowStillStart) {
    data.Remove("data\\gfx\\sliceg\\backslice.tga");
    data.Remove("data\\gfx\\musicgame\\musicfleche.tga");
    Start(1);
    // Nothing is compared after this: the test is that frames run with both pictures missing,
    // which, unlike a missing animal, panel or selector, do not stop the start.
    Frame(3);
}

} // namespace

namespace {

// Buttons 2 and 3 slide the selected band left and right. Buttons 0 and 1 move the selection and
// are covered by the selection cases.
struct KSlideButtonCase {
    int button;
    int direction; // +1 right, -1 left
};
void PrintTo(const KSlideButtonCase& c, std::ostream* out) {
    *out << "button " << c.button;
}

class SlideButtonTest : public SlideGameTest,
                        public ::testing::WithParamInterface<KSlideButtonCase> {};

TEST_P(SlideButtonTest, SlidesTheSelectedBandOnePosition) {
    const KSlideButtonCase& c = GetParam();
    Start(3);
    KeepUnsolved(2);
    // Any band but 0, so that a slide which ignored the selection would show.
    g_slideGame.selectedBand = 1;
    const KBand before = Band(1);
    HoldButton(c.button);
    // The press is seen by the board in the frame after the one that drew it.
    Frame();
    EXPECT_EQ(g_slideGame.velocity[1], 0);
    Frame();
    ReleaseAll();
    EXPECT_EQ(g_slideGame.velocity[1], c.direction * kSlideSpeed);
    // One frame more than the slide still needs, as it took its first step in the frame above. The
    // extra frame shows that a released button starts no second slide.
    Frame(kSlideFrames);
    EXPECT_EQ(Band(1), Rotated(before, c.direction));
    EXPECT_EQ(g_slideGame.selectedBand, 1) << "a slide button leaves the selection alone";
}

INSTANTIATE_TEST_SUITE_P(Slide, SlideButtonTest,
                         ::testing::Values(KSlideButtonCase{2, -1}, KSlideButtonCase{3, +1}),
                         [](const auto& info) {
                             return info.param.direction < 0 ? "LeftButton" : "RightButton";
                         });

// Each band of a new board starts below its place, the lower ones further down, and rises six
// board pixels a frame.
TEST_F(SlideGameTest, ANewBoardRisesIntoPlaceBandByBand) {
    g_slideGame.level = 4;
    ASSERT_TRUE(StartSlideGame());
    const float start[4] = {100.0f, 157.375f, 206.024f, 238.548f};
    for (int b = 0; b < 4; ++b) {
        EXPECT_NEAR(g_slideGame.drop[b], start[b], 0.01f) << "band " << b;
    }
    Frame(10);
    for (int b = 0; b < 4; ++b) {
        // Ten frames at six pixels take 60 off each band, so band 1 goes from 157.375 to 97.375.
        EXPECT_NEAR(g_slideGame.drop[b], start[b] - 60, 0.01f) << "band " << b;
    }
    // Makes 40 frames in all, or 240 pixels, just enough for the lowest band's 238.548. Band 0 has
    // been in place since frame 17, so the exact zeros below also show that no band rises past its
    // place.
    Frame(30);
    for (int b = 0; b < 4; ++b) {
        EXPECT_EQ(g_slideGame.drop[b], 0.0f) << "band " << b;
    }
}

} // namespace
