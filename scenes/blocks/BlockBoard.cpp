// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The block game's rules: the conveyor of rows, the dealing of a row, clicks, pairs and levels,
// and the drift of the background and the side columns.
#include "scenes/blocks/BlockGameState.h"

#include "audio/KAudioTrack.h"
#include "platform/Random.h"
#include "scenes/shared/SceneClock.h"
#include "scenes/shared/SceneSound.h"

#include <cstdlib>
#include <utility>

// The last entry is the end mark NextBlockLevel looks for, so indices 0 to 16 are playable. Those
// need kinds above 0, because InitBlockRow takes a remainder by it.
const BlockLevel g_blockLevels[] = {
    {30, 1, 120, 3},  {35, 2, 120, 3},  {40, 2, 120, 3},  {45, 3, 120, 3},  {50, 3, 120, 3},
    {50, 4, 300, 3},  {50, 4, 300, 5},  {50, 5, 240, 5},  {50, 8, 240, 5},  {60, 10, 240, 5},
    {70, 15, 240, 5}, {50, 25, 240, 5}, {60, 30, 240, 5}, {80, 35, 240, 5}, {80, 35, 180, 5},
    {80, 35, 120, 5}, {80, 35, 120, 5}, {0, 0, 0, 0},
};

BlockRow g_blockRows[kBlockRowCount];
int32_t g_blockLevel = 0;
int32_t g_blockPause = 0;
int16_t g_blockStreak = 0;

namespace {

constexpr int kPoolSize = 100;
constexpr float kFullCircle = 6.28f;
constexpr float kBackgroundStep = 0.25f;
constexpr float kBackgroundPeriod = 512.0f;
constexpr float kSideStep = 0.5f;
// Two piece shapes, one above the other.
constexpr float kSidePeriod = 272.0f;

const BlockLevel& CurrentLevel() {
    return g_blockLevels[g_blockLevel];
}

// The rocking of one block: most swing a few degrees, about one in five may swing far and
// then turns slowly.
void DealRocking(BlockCell& cell) {
    cell.phase = static_cast<float>(RandomInt() % 620) * 0.01f;
    cell.wobble = static_cast<float>(RandomInt() % 62);
    if (RandomInt() % 5 == 2) {
        cell.wobble = static_cast<float>(RandomInt() % 628);
    }
    // The wider the swing, the slower the turn: wobble 0 gives 0.0315 a frame and 300 gives
    // 0.0165. At 600 the formula gives 0.0015, which the floor below lifts to 0.005.
    cell.phaseSpeed = (630.0f - cell.wobble) * 0.00005f;
    const float slowest = cell.wobble > 200.0f ? 0.005f : 0.02f;
    if (cell.phaseSpeed < slowest) {
        cell.phaseSpeed = slowest;
    }
}

int CountSelected() {
    int count = 0;
    for (const BlockRow& row : g_blockRows) {
        for (const BlockCell& cell : row.cells) {
            count += cell.selected ? 1 : 0;
        }
    }
    return count;
}

void ClearSelections() {
    for (BlockRow& row : g_blockRows) {
        for (BlockCell& cell : row.cells) {
            cell.selected = false;
        }
    }
}

void MatchPair(BlockCell& first, BlockCell& second) {
    first.selected = false;
    second.selected = false;
    // Leaving exactly 1 starts the fade in UpdateBlocks and stops the block from taking clicks.
    first.alpha = 0.9f;
    second.alpha = 0.9f;
    PlaySceneSound(g_blockPairSound);
    g_blockStreak += 1;
    // At or beyond, not only at: F4 keeps the streak while it drops to level 0, whose
    // target is lower, and an exact test would then never raise the level again.
    if (g_blockStreak >= CurrentLevel().streak - 1) {
        g_blockStreak = 0;
        NextBlockLevel();
    }
}

} // namespace

// Rows enter from the last index down to 0, since AdvanceBlockConveyor wakes the row before the
// one that has just entered. InitBlockRow marks its row active, so that must be undone here. The
// level has to be set before this call, as the deal reads it.
void InitBlockGame() {
    g_blockPause = 0;
    for (int r = 0; r < kBlockRowCount; ++r) {
        InitBlockRow(r);
        g_blockRows[r].active = false;
        g_blockRows[r].y = kBlockRowStartY;
    }
    g_blockRows[kBlockRowCount - 1].active = true;
}

void InitBlockRow(int r) {
    const BlockLevel& level = CurrentLevel();
    int16_t pool[kPoolSize];
    for (int16_t& value : pool) {
        value = NoBlock;
    }
    // With 35 blocks of 2 kinds the pool gets 18 of animal 0, 17 of animal 1 and 65 empty draws.
    // The first seven after the shuffle fill the row, so the number of blocks in a row varies.
    for (int i = 0; i < level.blocks && i < kPoolSize; ++i) {
        pool[i] = static_cast<int16_t>(i % level.kinds);
    }
    for (int i = 0; i < kPoolSize; ++i) {
        std::swap(pool[i], pool[std::abs(RandomInt()) % kPoolSize]);
    }

    BlockRow& row = g_blockRows[r];
    row.active = true;
    row.y = kBlockRowStartY;
    for (int k = 0; k < kBlockSlotCount; ++k) {
        BlockCell& cell = row.cells[k];
        cell.alpha = 1.0f;
        cell.animal = pool[k];
        cell.selected = false;
        cell.x = 14 + 89 * k;
        DealRocking(cell);
    }
}

// Rows already dealt keep their blocks; the new level shows in the next row dealt and the next
// pause.
void NextBlockLevel() {
    g_blockLevel += 1;
    if (g_blockLevels[g_blockLevel].blocks == 0) {
        g_blockLevel = 0;
    }
}

void ClickBlock(int row, int slot) {
    BlockCell& cell = g_blockRows[row].cells[slot];
    if (cell.animal >= NoBlock) {
        cell.selected = false;
        return;
    }
    PlaySceneSound(RandomInt() % 2 == 0 ? g_blockClick1 : g_blockClick2);
    // Two still selected here are a pair that did not match. They are dropped first, so this click
    // starts a new choice, even when it lands on one of them. With one selected, clicking it again
    // deselects it.
    if (CountSelected() >= 2) {
        ClearSelections();
    }
    cell.selected = !cell.selected;
}

void UpdateBlocks() {
    for (int r = 0; r < kBlockRowCount; ++r) {
        for (int k = 0; k < kBlockSlotCount; ++k) {
            BlockCell& cell = g_blockRows[r].cells[k];
            if (cell.selected) {
                // The first selected block in board order finds its partner and deselects both, so
                // the partner's own turn does not count the pair twice. The fade below then takes
                // 23 frames from 0.9 to below 0.
                CheckBlockMatch(r, k);
            }
            if (cell.alpha < 1.0f && cell.alpha > 0.0f) {
                cell.alpha -= kBlockFadeStep;
            }
        }
    }
}

void CheckBlockMatch(int row, int slot) {
    BlockCell& cell = g_blockRows[row].cells[slot];
    for (int r = 0; r < kBlockRowCount; ++r) {
        for (int k = 0; k < kBlockSlotCount; ++k) {
            BlockCell& other = g_blockRows[r].cells[k];
            if (&other == &cell || !other.selected) {
                continue;
            }
            if (other.animal == cell.animal) {
                MatchPair(cell, other);
                return;
            }
            // A mismatched pair stays selected until the next click or until its row is dealt
            // again, and the streak is held at 0 meanwhile.
            g_blockStreak = 0;
        }
    }
}

float AdvanceBlockConveyor() {
    if (g_blockPause > 0) {
        g_blockPause -= 1;
        // The speed must come back on the frame the count reaches 0: it moves the row off y 0,
        // where the search below would otherwise find it again and stop the conveyor for good. A
        // pause of 120 gives 120 still frames.
        return g_blockPause == 0 ? kBlockConveyorSpeed : 0.0f;
    }
    int entered = -1;
    for (int r = 0; r < kBlockRowCount && entered < 0; ++r) {
        // The exact test works because 196 steps of 0.5 lead from -98 to exactly 0. Another speed
        // or start height must also land on 0.
        if (g_blockRows[r].y == 0.0f) {
            entered = r;
        }
    }
    if (entered < 0) {
        return kBlockConveyorSpeed;
    }
    for (int r = 0; r < kBlockRowCount; ++r) {
        // Rows follow each other 98 apart, so when one enters at 0 the row six ahead stands at
        // 588, just past the limit. It goes back to -98 and follows the entered row.
        if (g_blockRows[r].y > kBlockRowRecycleY) {
            InitBlockRow(r);
            break;
        }
    }
    g_blockPause = CurrentLevel().pause;
    // Needed on the first pass only; later rows are already active. When row 0 enters, row 6 is
    // the one dealt again above.
    if (entered > 0) {
        g_blockRows[entered - 1].active = true;
    }
    return 0.0f;
}

void ScrollBlockBackgrounds() {
    if (!DecorationsMove()) {
        return;
    }
    g_blockBackgroundScroll -= kBackgroundStep;
    if (g_blockBackgroundScroll <= -kBackgroundPeriod) {
        g_blockBackgroundScroll = 0.0f;
    }
    g_blockSideScroll -= kSideStep;
    // 272 is two pieces of 136, so the jump back to 0 shows the same pattern. It comes every 544
    // frames.
    if (g_blockSideScroll <= -kSidePeriod) {
        g_blockSideScroll = 0.0f;
    }
}

void RockBlock(BlockCell& cell) {
    TurnDecoration(cell.phase, cell.phaseSpeed, kFullCircle);
}

// Slots are 89 apart and rows 98, more than a block's 82 by 83, so even with the edges included
// one point cannot hit two blocks.
bool IsBlockUnder(int mx, int my, int bx, int by) {
    return bx <= mx && mx <= bx + kBlockWidth && by <= my && my <= by + kBlockHeight;
}
