// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scenes/taquin/Taquin.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "scenes/menu/MainMenu.h"
#include "scenes/taquin/TaquinState.h"
#include "shell/Scene.h"
#include "tests/support/SceneTest.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

std::string Board() {
    std::string b;
    for (const TaquinSlot& s : g_taquinSlots) {
        b += static_cast<char>('0' + s.tile);
    }
    return b;
}

// Every board reachable from the solved one in at most maxMoves moves.
std::set<std::string> Reachable(int maxMoves) {
    std::set<std::string> seen{"012345678"};
    std::vector<std::string> frontier{"012345678"};
    for (int depth = 0; depth < maxMoves; ++depth) {
        std::vector<std::string> next;
        for (const std::string& b : frontier) {
            int hole = static_cast<int>(b.find('8'));
            int c = hole % 3, r = hole / 3;
            const int moves[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
            for (const auto& m : moves) {
                if (m[0] < 0 || m[0] > 2 || m[1] < 0 || m[1] > 2) {
                    continue;
                }
                std::string n = b;
                std::swap(n[hole], n[m[1] * 3 + m[0]]);
                if (seen.insert(n).second) {
                    next.push_back(n);
                }
            }
        }
        frontier = next;
    }
    return seen;
}

class TaquinTest : public KSceneTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(KSceneTest::SetUp());
        ASSERT_TRUE(StartTaquin());
        tileWidth = g_taquinSlots[1].screenX - g_taquinSlots[0].screenX;
        tileHeight = g_taquinSlots[3].screenY - g_taquinSlots[0].screenY;
        ASSERT_GT(tileWidth, 0) << "the puzzle picture did not load";
    }
    // Lays out a board: board[s] is the tile of slot s ('8' is the hole).
    void SetBoard(const std::string& board) {
        for (int s = 0; s < kTaquinSlots; ++s) {
            int tile = board[s] - '0';
            g_taquinSlots[s].tile = static_cast<int16_t>(tile);
            g_taquinSlots[s].srcX = static_cast<int16_t>(tileWidth * (tile % 3));
            g_taquinSlots[s].srcY = static_cast<int16_t>(tileHeight * (tile / 3));
            g_taquinSlots[s].screenX = static_cast<int16_t>(kTaquinOriginX + tileWidth * (s % 3));
            g_taquinSlots[s].screenY = static_cast<int16_t>(kTaquinOriginY + tileHeight * (s / 3));
            g_taquinSlots[s].stepX = g_taquinSlots[s].stepY = 0;
        }
        g_taquinTimers.winCountdown = 0;
    }

    void MoveToSlot(int s) {
        MoveTo(kTaquinOriginX + tileWidth * (s % 3) + tileWidth / 2,
               kTaquinOriginY + tileHeight * (s / 3) + tileHeight / 2);
    }
    // Presses the button on the middle of slot s for one frame.
    void ClickSlot(int s) {
        MoveToSlot(s);
        input.buttonDown = true;
        Frame();
        input.buttonDown = false;
    }

    // The last move of a game, slid home: the win display begins.
    void WinWithTheLastMove() {
        SetBoard("012345687");
        ClickSlot(8);
        FramesUntilStill();
        Frame();
    }

    int FramesUntilStill(int limit = 500) {
        int frames = 0;
        while (IsTaquinSliding() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }

    int tileWidth = 0;
    int tileHeight = 0;
};

} // namespace

TEST_F(TaquinTest, FirstShuffleIsAtMostThreeMovesFromSolvedAndNeverSolved) {
    const std::set<std::string> nearSolved = Reachable(3);
    for (uint32_t ticks = 0; ticks < 200; ++ticks) {
        s_ticks = ticks * 7919;
        g_taquinShuffleLength = 0;
        ShuffleTaquin();
        EXPECT_EQ(g_taquinShuffleLength, 4);
        EXPECT_NE(Board(), "012345678") << "seed " << s_ticks;
        EXPECT_TRUE(nearSolved.count(Board())) << Board();
    }
}

TEST_F(TaquinTest, ClicksAwayFromTheHoleOnTheHoleOrDuringASlideDoNothing) {
    // Not solved (a solved board would be a win, which ignores clicks); the hole in slot 8.
    SetBoard("102345678");
    ClickSlot(0); // two slots away from the hole
    ClickSlot(8); // the hole itself
    EXPECT_EQ(Board(), "102345678");
    EXPECT_FALSE(IsTaquinSliding());

    ClickSlot(7); // next to the hole: tile 7 starts sliding into slot 8
    EXPECT_EQ(Board(), "102345687");
    ASSERT_TRUE(IsTaquinSliding());
    ClickSlot(8); // tile 7 again, mid-slide; and slot 4, now next to the hole
    ClickSlot(4);
    EXPECT_EQ(Board(), "102345687");
}

TEST_F(TaquinTest, TileSlidesThreePixelsPerFrameAndStopsOnItsSlot) {
    SetBoard("102345678");
    ClickSlot(7);
    // One pixel when the move is made, then three per frame.
    EXPECT_EQ(g_taquinSlots[8].screenX, g_taquinSlots[7].screenX + 1);
    Frame();
    EXPECT_EQ(g_taquinSlots[8].screenX, g_taquinSlots[7].screenX + 4);
    FramesUntilStill();
    EXPECT_EQ(g_taquinSlots[8].screenX, kTaquinOriginX + 2 * tileWidth);
    EXPECT_EQ(g_taquinSlots[8].screenY, kTaquinOriginY + 2 * tileHeight);
}

TEST_F(TaquinTest, WinIsNoticedAfterTheLastSlideAndLasts99FramesBeforeALongerShuffle) {
    SetBoard("012345687");
    g_taquinShuffleLength = 12;
    ClickSlot(8); // tile 7 back into slot 7: solved once it stops
    ASSERT_TRUE(IsTaquinSliding());
    while (IsTaquinSliding()) {
        EXPECT_EQ(g_taquinTimers.winCountdown, 0);
        Frame();
    }
    EXPECT_EQ(g_taquinTimers.winCountdown, 0);
    Frame();
    EXPECT_EQ(g_taquinTimers.winCountdown, 99);
    Frame(98);
    EXPECT_EQ(g_taquinTimers.winCountdown, 1);
    EXPECT_EQ(g_taquinShuffleLength, 12);
    Frame();
    EXPECT_EQ(g_taquinTimers.winCountdown, 0);
    EXPECT_EQ(g_taquinShuffleLength, 16);
    EXPECT_NE(Board(), "012345678");
}

TEST_F(TaquinTest, ClicksAreIgnoredDuringTheWinDisplay) {
    WinWithTheLastMove();
    ASSERT_GT(g_taquinTimers.winCountdown, 0);
    ClickSlot(7);
    EXPECT_EQ(Board(), "012345678");
}

TEST_F(TaquinTest, F4DuringASlideCancelsItAndShufflesAtTheEasiestLevel) {
    SetBoard("102345678");
    g_taquinShuffleLength = 40;
    ClickSlot(7);
    ASSERT_TRUE(IsTaquinSliding());
    input.keys[kKeyF4] = true;
    Frame();
    input.keys[kKeyF4] = false;
    EXPECT_FALSE(IsTaquinSliding());
    EXPECT_EQ(g_taquinShuffleLength, 4);
    EXPECT_TRUE(Reachable(3).count(Board())) << Board();
}

TEST_F(TaquinTest, EscapeReturnsToTheMenuAndTheNextVisitIsHarder) {
    const int32_t before = g_taquinShuffleLength;
    input.keys[kKeyEscape] = true;
    Frame();
    input.keys[kKeyEscape] = false;
    EXPECT_EQ(g_frameRoutine, &MainMenuFrame);
    EndMainMenu();
    ASSERT_TRUE(StartTaquin());
    EXPECT_EQ(g_taquinShuffleLength, before + 4);
    EXPECT_EQ(g_frameRoutine, &TaquinFrame);
}

namespace {

// The first shuffle's three attempts as the seed draws them: the slots they pick.
std::vector<int> FirstAttempts(uint32_t seed) {
    SeedRandom(seed);
    std::vector<int> picks;
    for (int k = 1; k < 4; ++k) {
        picks.push_back(RandomInt() % 9);
    }
    return picks;
}

bool NextToTheCornerHole(int slot) {
    return slot == 5 || slot == 7;
}

struct KUndoneShuffle {
    const char* name;
    // The attempts leave the board solved this way.
    bool (*matches)(const std::vector<int>& picks);
};
void PrintTo(const KUndoneShuffle& c, std::ostream* os) {
    *os << c.name;
}

const KUndoneShuffle kUndoneShuffles[] = {
    {"NoAttemptMoves",
     [](const std::vector<int>& p) {
         return !NextToTheCornerHole(p[0]) && !NextToTheCornerHole(p[1]) &&
                !NextToTheCornerHole(p[2]);
     }},
    {"AMoveAndItsUndo",
     [](const std::vector<int>& p) {
         return NextToTheCornerHole(p[0]) && p[1] == 8 && !NextToTheCornerHole(p[2]);
     }},
};

class TaquinUndoneShuffleTest : public TaquinTest,
                                public ::testing::WithParamInterface<KUndoneShuffle> {};

// When the attempts leave the board solved, the bottom-middle tile moves into the hole.
TEST_P(TaquinUndoneShuffleTest, LeavesTileSevenMovedIntoTheHole) {
    uint32_t ticks = 0;
    while (!GetParam().matches(FirstAttempts(ticks)) && ticks < 100000) {
        ++ticks;
    }
    ASSERT_LT(ticks, 100000u);
    s_ticks = ticks;
    g_taquinShuffleLength = 0;
    ShuffleTaquin();
    EXPECT_EQ(Board(), "012345687");
    EXPECT_FALSE(IsTaquinSliding()) << "the shuffle's moves are instant";
}

INSTANTIATE_TEST_SUITE_P(Taquin, TaquinUndoneShuffleTest, ::testing::ValuesIn(kUndoneShuffles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST_F(TaquinTest, AHeldButtonDraggedOverTheBoardMovesEachMovableTileItPasses) {
    SetBoard("102345678");
    input.buttonDown = true;
    MoveToSlot(7);
    Frame();
    EXPECT_EQ(Board(), "102345687");
    // Over tile 6, now next to the hole, while tile 7 still slides: nothing yet.
    MoveToSlot(6);
    Frame();
    ASSERT_TRUE(IsTaquinSliding());
    EXPECT_EQ(Board(), "102345687");
    FramesUntilStill();
    Frame();
    EXPECT_EQ(Board(), "102345867");
    MoveToSlot(3);
    FramesUntilStill();
    Frame();
    EXPECT_EQ(Board(), "102845367");
    FramesUntilStill();
    // The pointer rests on the hole: nothing more moves.
    Frame(5);
    EXPECT_EQ(Board(), "102845367");
}

TEST_F(TaquinTest, AWinDisplayLeftWithEscapeShowsItsRestAtTheNextVisit) {
    g_taquinShuffleLength = 12;
    WinWithTheLastMove();
    ASSERT_EQ(g_taquinTimers.winCountdown, 99);
    Frame(40);
    const float opacity = g_taquinTimers.winOpacity;
    input.keys[kKeyEscape] = true;
    Frame();
    input.keys[kKeyEscape] = false;
    ASSERT_EQ(g_frameRoutine, &MainMenuFrame);
    EndMainMenu();

    ASSERT_TRUE(StartTaquin());
    EXPECT_EQ(g_taquinShuffleLength, 16) << "the visit starts with a shuffle one level harder";
    EXPECT_EQ(g_taquinTimers.winCountdown, 59);
    EXPECT_FLOAT_EQ(g_taquinTimers.winOpacity, opacity);
    // The rest of the display, during which the shuffled board takes no click.
    const std::string shuffled = Board();
    for (int s = 0; s < kTaquinSlots; ++s) {
        ClickSlot(s);
    }
    EXPECT_EQ(Board(), shuffled);
    EXPECT_EQ(g_taquinTimers.winCountdown, 50);
    Frame(49);
    EXPECT_EQ(g_taquinTimers.winCountdown, 1);
    Frame();
    EXPECT_EQ(g_taquinTimers.winCountdown, 0);
    EXPECT_EQ(g_taquinShuffleLength, 20) << "and once it is over, one more shuffle";
}
