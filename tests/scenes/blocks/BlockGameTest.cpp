// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The block game scene frame by frame: scripted mouse and keys, a fixed clock, offscreen
// drawing and recorded message boxes.
#include "scenes/blocks/BlockGame.h"
#include "audio/KAudioTrack.h"
#include "graphics/KGraphic.h"
#include "platform/Input.h"
#include "scenes/blocks/BlockGameState.h"
#include "scenes/menu/MainMenu.h"
#include "shell/Scene.h"
#include "tests/support/DataFolder.h"
#include "tests/support/SceneTest.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Runs the scene through its frame routine and checks what clicks, keys, passing frames and
// missing pictures do to the shared board state. SetUp puts the globals into a known state and
// starts the game; a test then usually lays out row 6, clicks, steps frames and reads the g_block
// globals back. A click needs two frames because the release is what counts, and a pair is found
// one frame later still, so tests step once more before they look for it. A second fixture starts
// the scene from a folder that lacks one picture.
class BlockGameTest : public KSceneTest {
  protected:
    void SetUp() override {
        // A failed ASSERT returns only from the function it stands in, so this wrapper is needed
        // to stop here too when the base set-up fails.
        ASSERT_NO_FATAL_FAILURE(KSceneTest::SetUp());
        s_ticks = 777000;
        g_musicEnabled = 0;
        // Level and streak outlive a game, as coming back to the scene keeps them, so they are
        // cleared before the start.
        g_blockLevel = 0;
        g_blockStreak = 0;
        g_blockButtonWasDown = false;
        // Cleared first, so the check below shows that the start itself set the routine.
        g_frameRoutine = nullptr;
        ASSERT_TRUE(StartBlockGame());
        ASSERT_EQ(g_frameRoutine, &BlockGameFrame);
    }

    // A press and a release at one place: two frames.
    void Click(int x, int y) {
        input.mouseX = x;
        input.mouseY = y;
        input.buttonDown = true;
        Frame();
        input.buttonDown = false;
        Frame();
    }
    void ClickSlot(int row, int slot) {
        // 41 pixels in from the corner is about the middle of a block, well clear of its edges.
        // The row's y is read at the moment of the click, so a row that has moved is still hit.
        Click(14 + 89 * slot + 41, static_cast<int>(g_blockRows[row].y) + 41);
    }

    // Lays out row 6 on the screen with the given animals (NoBlock for an empty slot), still
    // and unturned, and stops the conveyor so the blocks stay under the pointer.
    static void PlaceRow(float y, std::initializer_list<int16_t> animals) {
        BlockRow& row = g_blockRows[6];
        row.y = y;
        row.active = true;
        int k = 0;
        for (int16_t animal : animals) {
            row.cells[k] = BlockCell{animal, false, 14 + 89 * k, 0.0f, 0.0f, 0.0f, 1.0f};
            ++k;
        }
        // The rest of the row is emptied, so no block from the deal takes part in the test.
        for (; k < kBlockSlotCount; ++k) {
            row.cells[k] = BlockCell{NoBlock, false, 14 + 89 * k, 0.0f, 0.0f, 0.0f, 1.0f};
        }
        // Far more frames than a test here runs; with a pause of 0 the row would move on under the
        // pointer.
        g_blockPause = 1000000;
    }
    static const BlockCell& Cell(int slot) { return g_blockRows[6].cells[slot]; }
    // Counts over the whole board, so a selection that lands in another row shows up as well.
    static int SelectedCount() {
        int count = 0;
        for (const BlockRow& row : g_blockRows) {
            for (const BlockCell& cell : row.cells) {
                count += cell.selected ? 1 : 0;
            }
        }
        return count;
    }
    // Either click sound will do: the tests do not depend on which of the two answers a click.
    static bool AnyClickSounding() {
        return g_blockClick1->IsPlaying() || g_blockClick2->IsPlaying();
    }
};

TEST_F(BlockGameTest, AtLevelZeroAnyTwoBlocksPairAndTwoPairsReachLevelOne) {
    // Level 0 deals a single kind, so a block is animal 0 and any two of them match.
    for (const BlockRow& row : g_blockRows) {
        for (const BlockCell& cell : row.cells) {
            EXPECT_TRUE(cell.animal == 0 || cell.animal == NoBlock);
        }
    }
    PlaceRow(100.0f, {0, 0, 0, 0});
    ClickSlot(6, 0);
    ClickSlot(6, 3);
    // The pair is found on the frame after the second block was selected.
    EXPECT_TRUE(Cell(0).selected);
    EXPECT_TRUE(Cell(3).selected);
    EXPECT_EQ(g_blockStreak, 0);
    Frame();
    EXPECT_FALSE(Cell(0).selected);
    EXPECT_FALSE(Cell(3).selected);
    EXPECT_LT(Cell(0).alpha, 1.0f);
    EXPECT_LT(Cell(3).alpha, 1.0f);
    EXPECT_TRUE(g_blockPairSound->IsPlaying());
    EXPECT_EQ(g_blockStreak, 1);
    EXPECT_EQ(g_blockLevel, 0);

    // The first two blocks are fading by now, so the second pair has to come from the other two.
    ClickSlot(6, 1);
    ClickSlot(6, 2);
    Frame();
    EXPECT_EQ(g_blockLevel, 1);
    // The rise clears the streak in the same frame, so 0 here does not mean that the pair was
    // missed.
    EXPECT_EQ(g_blockStreak, 0);
}

TEST_F(BlockGameTest, AClickOnAnEmptySlotChangesNothingAndIsSilent) {
    PlaceRow(100.0f, {NoBlock, 5, NoBlock});
    ClickSlot(6, 0);
    EXPECT_EQ(SelectedCount(), 0);
    EXPECT_FALSE(AnyClickSounding());

    ClickSlot(6, 1);
    EXPECT_TRUE(Cell(1).selected);
    // A click on an empty slot also leaves an earlier selection alone.
    ClickSlot(6, 2);
    EXPECT_TRUE(Cell(1).selected);
    EXPECT_EQ(SelectedCount(), 1);
}

TEST_F(BlockGameTest, AThirdBlockAfterTwoDifferentAnimalsIsTheOnlyOneSelected) {
    PlaceRow(100.0f, {1, 2, 3});
    // Gives the mismatch a streak to destroy: two different selected animals must bring it to 0.
    g_blockStreak = 1;
    ClickSlot(6, 0);
    ClickSlot(6, 1);
    Frame();
    EXPECT_EQ(g_blockStreak, 0);
    EXPECT_TRUE(Cell(0).selected);
    EXPECT_TRUE(Cell(1).selected);
    // Blocks that do not match stay selected until the next click, which lets go of both before it
    // selects its own.
    ClickSlot(6, 2);
    EXPECT_FALSE(Cell(0).selected);
    EXPECT_FALSE(Cell(1).selected);
    EXPECT_TRUE(Cell(2).selected);
}

TEST_F(BlockGameTest, TheSameBlockTwiceIsDeselectedAndBothClicksSound) {
    PlaceRow(200.0f, {NoBlock, NoBlock, 9});
    ClickSlot(6, 2);
    EXPECT_TRUE(Cell(2).selected);
    EXPECT_TRUE(AnyClickSounding());
    // Silenced, so that the check below can hear only the second click.
    g_blockClick1->Stop();
    g_blockClick2->Stop();
    ClickSlot(6, 2);
    EXPECT_FALSE(Cell(2).selected);
    EXPECT_TRUE(AnyClickSounding());
    EXPECT_EQ(g_blockStreak, 0);
}

TEST_F(BlockGameTest, AFadingBlockCannotBeClickedNorMatchedAgain) {
    // The three blocks show the same animal, so only the fade can keep the third from pairing with
    // the first.
    PlaceRow(100.0f, {0, 0, 0});
    ClickSlot(6, 0);
    ClickSlot(6, 1);
    Frame();
    ASSERT_LT(Cell(0).alpha, 1.0f);
    ClickSlot(6, 2);
    ClickSlot(6, 0);
    EXPECT_FALSE(Cell(0).selected);
    EXPECT_TRUE(Cell(2).selected);
    Frame();
    EXPECT_TRUE(Cell(2).selected);
    EXPECT_EQ(Cell(2).alpha, 1.0f);
    EXPECT_EQ(g_blockStreak, 1);

    // Once gone it stays gone and still cannot be clicked.
    Frame(30);
    // A fade lasts 23 frames, so the 30 just run are enough to end it.
    EXPECT_LE(Cell(0).alpha, 0.0f);
    ClickSlot(6, 0);
    EXPECT_FALSE(Cell(0).selected);
    EXPECT_TRUE(Cell(2).selected);
}

TEST_F(BlockGameTest, AClickIsTheReleaseOverABlockWhereverThePressWas) {
    PlaceRow(100.0f, {4, 4});
    // Pressed outside every block, dragged, released over slot 1.
    input.mouseX = 5;
    input.mouseY = 400;
    input.buttonDown = true;
    Frame();
    // 14 + 89 is the left edge of slot 1. Ten pixels further in, at y 110 in a row placed at 100,
    // the pointer is inside the block.
    input.mouseX = 14 + 89 + 10;
    input.mouseY = 110;
    Frame();
    // Dragging onto a block with the button still down selects nothing yet.
    EXPECT_FALSE(Cell(1).selected);
    input.buttonDown = false;
    Frame();
    EXPECT_TRUE(Cell(1).selected);

    // Pressed over slot 0 and released off it: no click.
    input.mouseX = 14 + 41;
    input.mouseY = 141;
    input.buttonDown = true;
    Frame();
    // The row stands at 100 and its click box ends 83 pixels lower, so y 300 is well below it.
    input.mouseY = 300;
    input.buttonDown = false;
    Frame();
    EXPECT_FALSE(Cell(0).selected);
}

TEST_F(BlockGameTest, TheBlockEdgesAreInsideTheClickBox) {
    struct Case {
        int dx, dy;
        bool hit;
    };
    // The box takes offsets 0 to 82 across and 0 to 83 down. The four misses each lie one pixel
    // beyond one edge.
    const Case cases[] = {{0, 0, true},    {82, 83, true},  {-1, 40, false},
                          {83, 40, false}, {40, -1, false}, {40, 84, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        // Laid out again for each case, or a second hit on the same block would deselect it.
        PlaceRow(150.0f, {7});
        Click(14 + c.dx, 150 + c.dy);
        EXPECT_EQ(Cell(0).selected, c.hit);
    }
}

TEST_F(BlockGameTest, TheLastLevelWrapsToTheFirst) {
    g_blockLevel = 16;
    // With three pairs already counted, one more is enough to end the last level.
    g_blockStreak = 3;
    PlaceRow(100.0f, {20, 20});
    ClickSlot(6, 0);
    ClickSlot(6, 1);
    Frame();
    EXPECT_EQ(g_blockLevel, 0);
    EXPECT_EQ(g_blockStreak, 0);
}

TEST_F(BlockGameTest, TheBottomRowEntersInOneHundredNinetySixFramesThenPauses) {
    // A row starts at -98 and moves half a pixel a frame, so 195 frames bring it to -0.5 and the
    // next one to 0.
    Frame(195);
    EXPECT_EQ(g_blockRows[6].y, -0.5f);
    Frame();
    EXPECT_EQ(g_blockRows[6].y, 0.0f);
    EXPECT_FALSE(g_blockRows[5].active);
    EXPECT_EQ(g_blockPause, 0);

    // The next frame finds it in: the conveyor stops and the row above wakes up.
    Frame();
    EXPECT_EQ(g_blockPause, g_blockLevels[0].pause);
    EXPECT_TRUE(g_blockRows[5].active);
    EXPECT_FALSE(g_blockRows[4].active);
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(g_blockRows[r].y, kBlockRowStartY) << r;
    }

    // 120 frames without movement, counting the one that found the row.
    Frame(119);
    EXPECT_EQ(g_blockRows[6].y, 0.0f);
    EXPECT_EQ(g_blockRows[5].y, kBlockRowStartY);
    // The frame that found the row and the 119 after it make up the pause of 120. This one moves
    // both active rows by the same step.
    Frame();
    EXPECT_EQ(g_blockRows[6].y, 0.5f);
    EXPECT_EQ(g_blockRows[5].y, kBlockRowStartY + 0.5f);
}

TEST_F(BlockGameTest, OnceAllRowsMoveTheRowLeavingTheScreenIsDealtAtTheTop) {
    // Each row takes 196 frames to come in and 120 more while the conveyor waits.
    constexpr int kPeriod = 196 + 120;
    // Row 6 needs 196 frames to come in, and six periods then bring in the other six rows. Row 6
    // has moved 98 pixels on in each period, which puts it at 6 * 98 = 588.
    Frame(196 + 6 * kPeriod);
    EXPECT_EQ(g_blockRows[0].y, 0.0f);
    EXPECT_EQ(g_blockRows[6].y, 588.0f);
    for (const BlockRow& row : g_blockRows) {
        EXPECT_TRUE(row.active);
    }
    Frame();
    EXPECT_EQ(g_blockRows[6].y, kBlockRowStartY);
    // Row 0 coming in starts the pause in the same frame that deals row 6 again, so the others
    // stay 98 apart without a step.
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(g_blockRows[r].y, 98.0f * r) << r;
    }
    // The loop goes on: row 6 comes in again while row 5 leaves.
    Frame(119 + 196);
    // The 119 frames use up the rest of the pause, and 196 steps of half a pixel bring row 6 from
    // -98 to 0 and row 5 from 490 to 588.
    EXPECT_EQ(g_blockRows[6].y, 0.0f);
    EXPECT_EQ(g_blockRows[5].y, 588.0f);
    Frame();
    EXPECT_EQ(g_blockRows[5].y, kBlockRowStartY);
}

// In calm mode both stand where they are.
TEST_F(BlockGameTest, BackgroundAndSideColumnsDriftAndWrap) {
    const bool drifts = !IsCalmRun();
    g_blockBackgroundScroll = 0.0f;
    g_blockSideScroll = 0.0f;
    Frame(4);
    // The background moves a quarter of a pixel a frame and the side columns half a pixel, so four
    // frames give -1 and -2.
    EXPECT_EQ(g_blockBackgroundScroll, drifts ? -1.0f : 0.0f);
    EXPECT_EQ(g_blockSideScroll, drifts ? -2.0f : 0.0f);
    // Both values are one step short of the wrap: the next step would reach -512 and -272, and the
    // scroll goes back to 0 instead.
    g_blockBackgroundScroll = -511.75f;
    g_blockSideScroll = -271.5f;
    Frame();
    EXPECT_EQ(g_blockBackgroundScroll, drifts ? 0.0f : -511.75f);
    EXPECT_EQ(g_blockSideScroll, drifts ? 0.0f : -271.5f);
}

TEST_F(BlockGameTest, EscapeEndsTheGameAndReturnsToTheMenu) {
    input.keys[kKeyEscape] = true;
    // Held together with Escape to show that Escape wins; F4 would set the level back to 0.
    input.keys[kKeyF4] = true;
    g_blockLevel = 3;
    Frame();
    EXPECT_EQ(g_frameRoutine, &MainMenuFrame);
    EXPECT_EQ(g_blockLevel, 3);
    // The scene has to let go of its pictures and sounds by the time the menu's routine takes
    // over.
    EXPECT_EQ(g_blockBackground, nullptr);
    EXPECT_EQ(g_blockAnimals, nullptr);
    EXPECT_EQ(g_blockSelection, nullptr);
    EXPECT_EQ(g_blockPieces, nullptr);
    EXPECT_EQ(g_blockClick1, nullptr);
    EXPECT_EQ(g_blockClick2, nullptr);
    EXPECT_EQ(g_blockPairSound, nullptr);
}

TEST_F(BlockGameTest, F4StartsOverAtLevelZeroKeepingTheStreakAndScrolls) {
    // Moves the rows, and outside calm mode the scrolls, away from their start, so that what F4
    // resets can be told from what it keeps.
    Frame(250);
    g_blockLevel = 9;
    g_blockStreak = 2;
    // Set by hand although the button is up, so the check below tells whether the F4 frame touches
    // the flag.
    g_blockButtonWasDown = true;
    const float background = g_blockBackgroundScroll;
    const float side = g_blockSideScroll;
    input.keys[kKeyF4] = true;
    Frame();
    EXPECT_EQ(g_frameRoutine, &BlockGameFrame);
    EXPECT_EQ(g_blockLevel, 0);
    EXPECT_EQ(g_blockStreak, 2);
    EXPECT_EQ(g_blockPause, 0);
    // The F4 frame does not scroll; outside calm mode a normal frame would have moved both values
    // a step.
    EXPECT_EQ(g_blockBackgroundScroll, background);
    EXPECT_EQ(g_blockSideScroll, side);
    EXPECT_TRUE(g_blockButtonWasDown);
    for (int r = 0; r < kBlockRowCount; ++r) {
        EXPECT_EQ(g_blockRows[r].y, kBlockRowStartY);
        EXPECT_EQ(g_blockRows[r].active, r == 6);
        for (const BlockCell& cell : g_blockRows[r].cells) {
            EXPECT_TRUE(cell.animal == 0 || cell.animal == NoBlock);
        }
    }
    input.keys[kKeyF4] = false;
    Frame();
    // With F4 released the conveyor moves at once, as the restart left no pause.
    EXPECT_EQ(g_blockRows[6].y, kBlockRowStartY + 0.5f);
}

TEST_F(BlockGameTest, ComingBackKeepsLevelStreakAndScrollsWithAFreshBoard) {
    Frame(300);
    g_blockLevel = 4;
    g_blockStreak = 1;
    const float background = g_blockBackgroundScroll;
    const float side = g_blockSideScroll;
    // Level, streak and scrolls live in globals that neither the end nor the start resets, while
    // the rows and the pause are set up anew.
    EndBlockGame();
    ASSERT_TRUE(StartBlockGame());
    EXPECT_EQ(g_blockLevel, 4);
    EXPECT_EQ(g_blockStreak, 1);
    EXPECT_EQ(g_blockBackgroundScroll, background);
    EXPECT_EQ(g_blockSideScroll, side);
    EXPECT_EQ(g_blockPause, 0);
    for (int r = 0; r < kBlockRowCount; ++r) {
        EXPECT_EQ(g_blockRows[r].y, kBlockRowStartY);
        for (const BlockCell& cell : g_blockRows[r].cells) {
            // The fresh board is dealt for the level that was kept, so kinds of level 4 may turn
            // up at once.
            EXPECT_TRUE(cell.animal == NoBlock || cell.animal < g_blockLevels[4].kinds);
        }
    }
}

TEST_F(BlockGameTest, MusicPlaysOnlyWhenEnabled) {
    // The track exists with music turned off as well; it is just not playing.
    ASSERT_NE(g_musicTrack, nullptr);
    EXPECT_FALSE(g_musicTrack->IsPlaying());
    EndBlockGame();
    EXPECT_EQ(g_musicTrack, nullptr);
    // Changed between an end and a new start, because the start is where the track begins to play.
    g_musicEnabled = 1;
    ASSERT_TRUE(StartBlockGame());
    ASSERT_NE(g_musicTrack, nullptr);
    EXPECT_TRUE(g_musicTrack->IsPlaying());
}

// Reads a pixel of the block drawn at slot 0 of row 6, the background held still.
unsigned DrawAndRead(KOffscreenGl& gl, int x, int y) {
    g_blockBackgroundScroll = 0.0f;
    g_blockSideScroll = 0.0f;
    BlockGameFrame();
    KGraphic::ResetView();
    return gl.ReadPixel(x, y);
}

TEST_F(BlockGameTest, LiveBlocksAreDrawnAndGoneOnesAreNot) {
    // An empty row gives the colour of the bare background at this spot, which the later readings
    // are compared with.
    PlaceRow(200.0f, {NoBlock});
    const unsigned empty = DrawAndRead(gl, 14 + 41, 241);
    PlaceRow(200.0f, {12});
    const unsigned live = DrawAndRead(gl, 14 + 41, 241);
    EXPECT_NE(live, empty);
    PlaceRow(200.0f, {12});
    // A fade ends a little below zero, so a negative alpha has to count as gone and draw nothing.
    g_blockRows[6].cells[0].alpha = -0.02f;
    EXPECT_EQ(DrawAndRead(gl, 14 + 41, 241), empty);
    // An inactive row is neither drawn nor clickable.
    PlaceRow(200.0f, {12});
    g_blockRows[6].active = false;
    EXPECT_EQ(DrawAndRead(gl, 14 + 41, 241), empty);
    // The click lands exactly where the block would be, and the block is not fading, so only the
    // inactive row keeps it from being selected.
    ClickSlot(6, 0);
    EXPECT_FALSE(Cell(0).selected);
}

// Held, F4 sets the rows up again on every frame: the frame shows the background without
// them, never the old board with the pointer's trails over it.
TEST_F(BlockGameTest, AnF4FrameShowsTheBackgroundWithoutTheOldRows) {
    PlaceRow(200.0f, {NoBlock});
    const unsigned empty = DrawAndRead(gl, 14 + 41, 241);
    // An F4 frame does not scroll. It has to start from the values that the empty picture ended
    // with, or the pixel could differ through the background alone.
    const float background = g_blockBackgroundScroll;
    const float side = g_blockSideScroll;
    PlaceRow(200.0f, {12});
    // Shows that the block covers this pixel before F4 is pressed; otherwise the last check would
    // prove nothing.
    ASSERT_NE(DrawAndRead(gl, 14 + 41, 241), empty);
    g_blockBackgroundScroll = background;
    g_blockSideScroll = side;
    input.keys[kKeyF4] = true;
    Frame();
    EXPECT_EQ(gl.ReadPixel(14 + 41, 241), empty);
}

// A data folder of its own holding the game's pictures but one.
class BlockGameDataFolder : public KSceneTest {
  protected:
    // The ASSERT inside returns only from Prepare, so the caller wraps the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void Prepare(const char* missing) {
        g_musicEnabled = 0;
        for (const char* picture :
             {"data\\gfx\\blocgame\\bcks.tga", "data\\gfx\\blocgame\\select.tga",
              "data\\gfx\\blocgame\\animals.tga", "data\\gfx\\musicgame\\puzzles.tga"}) {
            // Turning one side into a std::string compares the text; two char pointers would
            // compare addresses.
            if (std::string(picture) != missing) {
                ASSERT_TRUE(data.LinkRealFile(picture)) << picture;
            }
        }
    }

    KDataFolder data;
};

struct MissingCase {
    const char* picture;
    bool starts; // only the background and the animals are essential
};

// Unlike BlockGameTest, no game has been started when the test body begins, because here the start
// itself is tested.
class BlockGameMissingPictureTest : public BlockGameDataFolder,
                                    public ::testing::WithParamInterface<MissingCase> {};

TEST_P(BlockGameMissingPictureTest, OnlyAnEssentialPictureFailsTheStartAndItLeavesNothing) {
    const MissingCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Prepare(c.picture));
    // A known routine to begin with: a failed start must leave it in place and a good one must
    // replace it.
    g_frameRoutine = &MainMenuFrame;
    g_blockLevel = 2;
    EXPECT_EQ(StartBlockGame(), c.starts);
    // A missing picture is reported in both outcomes, also when the game can run without it.
    EXPECT_FALSE(RecordedMessages().empty());
    EXPECT_EQ(g_blockLevel, 2);
    if (c.starts) {
        EXPECT_EQ(g_frameRoutine, &BlockGameFrame);
        // One frame has to run through without the missing picture.
        Frame();
    } else {
        EXPECT_EQ(g_frameRoutine, &MainMenuFrame);
        // The pictures that were there must be released as well, so a failed start holds on to
        // nothing.
        EXPECT_EQ(g_blockBackground, nullptr);
        EXPECT_EQ(g_blockAnimals, nullptr);
        EXPECT_EQ(g_blockSelection, nullptr);
        EXPECT_EQ(g_blockPieces, nullptr);
        EXPECT_EQ(g_blockClick1, nullptr);
        EXPECT_EQ(g_musicTrack, nullptr);
    }
}

// Each of the four pictures is missing in one run: the first two stop the start, the other two do
// not.
INSTANTIATE_TEST_SUITE_P(Pictures, BlockGameMissingPictureTest,
                         ::testing::Values(MissingCase{"data\\gfx\\blocgame\\bcks.tga", false},
                                           MissingCase{"data\\gfx\\blocgame\\animals.tga", false},
                                           MissingCase{"data\\gfx\\blocgame\\select.tga", true},
                                           MissingCase{"data\\gfx\\musicgame\\puzzles.tga", true}));

} // namespace
