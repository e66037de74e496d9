// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The block game's board rules on their own: dealing, levels and pairs, without pictures.
#include "platform/Random.h"
#include "scenes/blocks/BlockGameState.h"
#include "tests/support/RestoredState.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Plays the block board through its globals: a test sets level, streak and rows, calls one of the
// board functions and reads the same globals back. InitBlockRow deals a row, UpdateBlocks finds
// pairs and fades them, and AdvanceBlockConveyor runs the pause, deals a row that has left the
// screen again and returns the step for that frame. The fixture seeds the generator, so the deals
// repeat from run to run. Levels go from 0 to this last index and then wrap.
constexpr int kLastLevel = 16;

class BlockBoardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_blockLevel = 0;
        g_blockStreak = 0;
        SeedRandom(4321);
    }
    // Two live blocks of the same animal, both selected, as after two clicks.
    static void SelectPair(int16_t animal) {
        // The whole board is emptied first, so the pair is all that UpdateBlocks can find.
        for (BlockRow& row : g_blockRows) {
            row.active = false;
            for (BlockCell& cell : row.cells) {
                cell = BlockCell{NoBlock, false, 0, 0, 0, 0, 1.0f};
            }
        }
        for (int k = 0; k < 2; ++k) {
            // Slots lie 89 pixels apart from x 14, so the two blocks stand at 14 and 103.
            g_blockRows[3].cells[k] = BlockCell{animal, true, 14 + 89 * k, 0, 0.02f, 0, 1.0f};
        }
        g_blockRows[3].active = true;
    }

    KRestoredSceneState restored;
};

TEST_F(BlockBoardTest, EveryLevelDealsItsShareOfBlocksFromItsKindsOnly) {
    for (int level = 0; level <= kLastLevel; ++level) {
        SCOPED_TRACE(level);
        g_blockLevel = level;
        const BlockLevel& entry = g_blockLevels[level];
        // Enough rows to bring the share within its tolerance and to let all of the level's kinds
        // turn up.
        constexpr int kRowsDealt = 300;
        std::set<int> animalsSeen;
        int blocks = 0;
        for (int n = 0; n < kRowsDealt; ++n) {
            // One row serves for all deals, because InitBlockRow replaces its cells completely.
            InitBlockRow(2);
            const BlockRow& row = g_blockRows[2];
            EXPECT_TRUE(row.active);
            EXPECT_EQ(row.y, kBlockRowStartY);
            for (int k = 0; k < kBlockSlotCount; ++k) {
                const BlockCell& cell = row.cells[k];
                ASSERT_TRUE(cell.animal == NoBlock ||
                            (cell.animal >= 0 && cell.animal < entry.kinds))
                    << cell.animal;
                if (cell.animal != NoBlock) {
                    ++blocks;
                    animalsSeen.insert(cell.animal);
                }
            }
        }
        // entry.blocks is a percentage: a value of 50 would ask for a share between 0.4 and 0.6.
        const double share = blocks / double(kRowsDealt * kBlockSlotCount);
        // The swap-with-any shuffle leaves the pool's front a little richer in blocks.
        EXPECT_NEAR(share, entry.blocks / 100.0, 0.1);
        EXPECT_EQ(static_cast<int>(animalsSeen.size()), static_cast<int>(entry.kinds));
    }
}

TEST_F(BlockBoardTest, ADealtCellIsLiveUnselectedAndRocksWithinItsBounds) {
    bool sawWideSwing = false;
    for (int n = 0; n < 200; ++n) {
        InitBlockRow(0);
        for (int k = 0; k < kBlockSlotCount; ++k) {
            const BlockCell& cell = g_blockRows[0].cells[k];
            EXPECT_EQ(cell.x, 14 + 89 * k);
            EXPECT_EQ(cell.alpha, 1.0f);
            EXPECT_FALSE(cell.selected);
            EXPECT_GE(cell.phase, 0.0f);
            EXPECT_LT(cell.phase, 6.2f);
            EXPECT_GE(cell.wobble, 0.0f);
            EXPECT_LE(cell.wobble, 627.0f);
            // Wide swings turn slowly, small ones never slower than 0.02.
            EXPECT_GE(cell.phaseSpeed, cell.wobble > 200.0f ? 0.005f : 0.02f);
            // 630 * 0.00005 is 0.0315, the fastest turn; the small addition leaves room for float
            // rounding.
            EXPECT_LE(cell.phaseSpeed, 630.0f * 0.00005f + 1e-6f);
            // Without this the bounds above would also hold if wide swings were never dealt.
            sawWideSwing = sawWideSwing || cell.wobble > 62.0f;
        }
    }
    EXPECT_TRUE(sawWideSwing);
}

TEST_F(BlockBoardTest, InitBlockGameLeavesOnlyTheBottomRowMovingAboveTheScreen) {
    // A pause left from an earlier game has to go, or the new bottom row would wait before it
    // moves.
    g_blockPause = 55;
    InitBlockGame();
    EXPECT_EQ(g_blockPause, 0);
    for (int r = 0; r < kBlockRowCount; ++r) {
        EXPECT_EQ(g_blockRows[r].y, kBlockRowStartY);
        EXPECT_EQ(g_blockRows[r].active, r == kBlockRowCount - 1) << r;
    }
}

TEST_F(BlockBoardTest, EachLevelRisesAfterItsPairsAndTheLastWrapsToZero) {
    // Pairs needed at each level: one less than its streak value.
    for (int level = 0; level <= kLastLevel; ++level) {
        SCOPED_TRACE(level);
        g_blockLevel = level;
        g_blockStreak = 0;
        int pairs = 0;
        // The cap ends the loop if a level never rises; the level check below then fails.
        while (g_blockLevel == level && pairs < 10) {
            SelectPair(0);
            UpdateBlocks();
            ++pairs;
        }
        // With a streak value of 3, as at level 0, the second pair raises the level.
        EXPECT_EQ(pairs, g_blockLevels[level].streak - 1);
        EXPECT_EQ(g_blockLevel, level == kLastLevel ? 0 : level + 1);
        EXPECT_EQ(g_blockStreak, 0);
    }
}

TEST_F(BlockBoardTest, AStreakCarriedDownToLevelZeroStillRaisesIt) {
    // F4 keeps the streak: three pairs made at level 6 exceed level 0's target of two.
    g_blockLevel = 0;
    // The new pair makes the count 4, already past the target, so a check for exactly the target
    // would miss it.
    g_blockStreak = 3;
    SelectPair(4);
    UpdateBlocks();
    EXPECT_EQ(g_blockLevel, 1);
    EXPECT_EQ(g_blockStreak, 0);
}

TEST_F(BlockBoardTest, APairStartsBothFadesAndTheFadeLastsTwentyThreeFrames) {
    // This level needs more than one pair, so the streak can be seen at 1 instead of being cleared
    // by a rise.
    g_blockLevel = 8;
    SelectPair(6);
    UpdateBlocks();
    for (int k = 0; k < 2; ++k) {
        const BlockCell& cell = g_blockRows[3].cells[k];
        EXPECT_FALSE(cell.selected);
        EXPECT_FLOAT_EQ(cell.alpha, 0.86f);
    }
    EXPECT_EQ(g_blockStreak, 1);
    // From 0.86 after the first frame, steps of 0.04 give 0.02 after frame 22 and -0.02 after
    // frame 23.
    for (int frame = 2; frame < 23; ++frame) {
        UpdateBlocks();
        EXPECT_GT(g_blockRows[3].cells[0].alpha, 0.0f) << frame;
    }
    UpdateBlocks();
    // A finished fade keeps its last value, zero or a little below, and does not go on falling.
    const float gone = g_blockRows[3].cells[0].alpha;
    EXPECT_LE(gone, 0.0f);
    UpdateBlocks();
    EXPECT_EQ(g_blockRows[3].cells[0].alpha, gone);
}

TEST_F(BlockBoardTest, TwoDifferentAnimalsResetTheStreakOnEveryFrameAndStaySelected) {
    SelectPair(1);
    g_blockRows[3].cells[1].animal = 2;
    for (int frame = 0; frame < 3; ++frame) {
        // Set again on each frame, since a reset made only when the mismatch first appears would
        // pass a single check.
        g_blockStreak = 1;
        UpdateBlocks();
        EXPECT_EQ(g_blockStreak, 0);
    }
    EXPECT_TRUE(g_blockRows[3].cells[0].selected);
    EXPECT_TRUE(g_blockRows[3].cells[1].selected);
    EXPECT_EQ(g_blockRows[3].cells[0].alpha, 1.0f);
}

TEST_F(BlockBoardTest, ConveyorPausesOnceARowIsInAndWakesTheRowAbove) {
    g_blockLevel = 5; // a 300-frame pause
    InitBlockGame();
    g_blockRows[6].y = 0.0f;
    // The frame that finds the row at y 0 sets the pause and already stands still. It is the first
    // of 300 still frames, the loop below runs the other 299, and the call after it moves again.
    EXPECT_EQ(AdvanceBlockConveyor(), 0.0f);
    EXPECT_EQ(g_blockPause, 300);
    EXPECT_TRUE(g_blockRows[5].active);
    EXPECT_FALSE(g_blockRows[4].active);
    for (int frame = 1; frame < 300; ++frame) {
        ASSERT_EQ(AdvanceBlockConveyor(), 0.0f) << frame;
    }
    EXPECT_EQ(AdvanceBlockConveyor(), kBlockConveyorSpeed);
    EXPECT_EQ(g_blockPause, 0);
}

TEST_F(BlockBoardTest, OnlyTheFirstRowPastTheBottomIsDealtAgain) {
    InitBlockGame();
    for (int r = 0; r < kBlockRowCount; ++r) {
        g_blockRows[r].active = true;
        g_blockRows[r].y = 100.0f;
    }
    // Row 0 has just come in, while rows 2 and 4 are both past the bottom. One call deals only row
    // 2 again and leaves row 4 for later.
    g_blockRows[0].y = 0.0f;
    g_blockRows[2].y = 590.0f;
    g_blockRows[4].y = 600.0f;
    // A selected cell shows whether the deal replaces the cells and not just the row's position.
    g_blockRows[2].cells[0].selected = true;
    EXPECT_EQ(AdvanceBlockConveyor(), 0.0f);
    EXPECT_EQ(g_blockRows[2].y, kBlockRowStartY);
    EXPECT_FALSE(g_blockRows[2].cells[0].selected);
    EXPECT_EQ(g_blockRows[4].y, 600.0f);
    EXPECT_EQ(g_blockPause, g_blockLevels[0].pause);
}

TEST(BlockDrawAngle, LiveBlocksRockAndFadingOnesJumpAQuarterTurnBack) {
    struct Case {
        float wobble, phase, alpha, angle;
    };
    // The angle is wobble times the sine of phase, plus 100 times alpha once alpha is below 1. The
    // last case gives 20 * 1 + 90 = 110.
    const Case cases[] = {
        {0, 0, 1.0f, 0},             // still
        {30, 1.5707964f, 1.0f, 30},  // at the top of its swing
        {30, 4.712389f, 1.0f, -30},  // at the bottom
        {0, 0, 0.9f, 90},            // a pair just found
        {0, 0, 0.5f, 50},            // halfway through the fade
        {20, 1.5707964f, 0.9f, 110}, // the rocking goes on under the jump
    };
    for (const Case& c : cases) {
        const BlockCell cell{0, false, 14, c.phase, 0.02f, c.wobble, c.alpha};
        EXPECT_NEAR(BlockDrawAngle(cell), c.angle, 1e-3f)
            << c.wobble << " " << c.phase << " " << c.alpha;
    }
}

} // namespace
