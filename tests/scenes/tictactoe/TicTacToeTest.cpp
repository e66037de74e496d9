// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The tic-tac-toe scene frame by frame, its sounds mixed by hand: a sound plays until the test
// has played it out, so no test waits for one to end.
#include "scenes/tictactoe/TicTacToe.h"
#include "audio/KAudioTrack.h"
#include "platform/Input.h"
#include "scenes/menu/MainMenu.h"
#include "scenes/tictactoe/TicTacToeState.h"
#include "shell/Scene.h"
#include "tests/scenes/HandMixedSound.h"
#include "tests/support/SceneTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

class TicTacToeTest : public KSceneTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(KSceneTest::SetUp());
        g_ticTacToeTimers = KTicTacToeTimers{};
        ASSERT_TRUE(StartTicTacToe());
    }

    void PointAtCell(int cell) { MoveTo(310 + 100 * (cell / 3), 140 + 100 * (cell % 3)); }
    // Board as a string of owners, cell 0 first: '.', 'P' or 'C'.
    void SetBoard(const std::string& owners) {
        for (int i = 0; i < kTicTacToeCells; ++i) {
            TicTacToeCell& c = g_ticTacToeCells[i];
            c.owner = owners[i] == 'P' ? kOwnerPlayer : owners[i] == 'C' ? kOwnerComputer : 0;
            c.zoom = c.owner ? 0.8f : 0;
            c.alpha = c.owner ? 1.0f : 0;
            c.growth = 0;
        }
    }
    int Count(int16_t owner) {
        int n = 0;
        for (const TicTacToeCell& c : g_ticTacToeCells) {
            n += c.owner == owner;
        }
        return n;
    }
    // Plays every sound of the board to its end, so the next one heard is the next one played.
    void PlayOutSounds() {
        for (auto* track : {&g_ticTacToeClick, &g_ticTacToeTaken, &g_ticTacToeComputerWins,
                            &g_ticTacToePlayerWins}) {
            ASSERT_TRUE(sound.PlayOut(**track));
        }
    }
    // The one of the end sounds that plays: "player", "computer", "draw", or "" for none.
    static std::string EndSoundPlaying() {
        std::string playing;
        playing += g_ticTacToePlayerWins->IsPlaying() ? "player" : "";
        playing += g_ticTacToeComputerWins->IsPlaying() ? "computer" : "";
        playing += g_ticTacToeTaken->IsPlaying() ? "draw" : "";
        return playing;
    }

    KHandMixedSound sound;
};

} // namespace

TEST_F(TicTacToeTest, AHeldButtonPlacesOneMarkAndPassesTheTurn) {
    PointAtCell(4);
    input.buttonDown = true;
    Frame(10);
    EXPECT_EQ(g_ticTacToeCells[4].owner, kOwnerPlayer);
    EXPECT_EQ(Count(kOwnerPlayer), 1);
    EXPECT_EQ(Count(kOwnerComputer), 0);
    EXPECT_FALSE(g_playerToMove);
}

TEST_F(TicTacToeTest, NewMarkGrowsInTwentyFramesAndTheComputerAnswersFiftyFramesLater) {
    PointAtCell(0);
    input.buttonDown = true;
    Frame();
    input.buttonDown = false;
    Frame(20);
    EXPECT_FLOAT_EQ(g_ticTacToeCells[0].zoom, 0.8f);
    EXPECT_EQ(g_ticTacToeCells[0].growth, 0);
    Frame(49);
    EXPECT_EQ(Count(kOwnerComputer), 0);
    Frame();
    EXPECT_EQ(Count(kOwnerComputer), 1);
    EXPECT_TRUE(g_playerToMove);
}

TEST_F(TicTacToeTest, AClickRightAfterTheComputersMoveIsIgnoredWhileItsClickSounds) {
    SetBoard(".........");
    g_playerToMove = false;
    g_ticTacToeTimers.computerDelay = 0;
    Frame(); // the computer moves and click1 starts
    ASSERT_TRUE(g_playerToMove);
    ASSERT_TRUE(g_ticTacToeClick->IsPlaying());
    int empty = 0;
    while (g_ticTacToeCells[empty].owner != 0) {
        ++empty;
    }
    PointAtCell(empty);
    input.buttonDown = true;
    Frame();
    EXPECT_EQ(Count(kOwnerPlayer), 0) << "the click was taken while click1 still played";
    input.buttonDown = false;
    ASSERT_TRUE(sound.PlayOut(*g_ticTacToeClick));
    input.buttonDown = true;
    Frame();
    EXPECT_EQ(Count(kOwnerPlayer), 1);
}

TEST_F(TicTacToeTest, AWinningFifthMarkOnTheLastEmptyCellIsAWinNotADraw) {
    SetBoard("PP.CCPPCC"); // cell 2 completes the left column, and fills the board
    g_playerToMove = true;
    PointAtCell(2);
    input.buttonDown = true;
    Frame();
    input.buttonDown = false;
    ASSERT_EQ(g_ticTacToeCells[2].owner, kOwnerPlayer);
    ASSERT_NO_FATAL_FAILURE(PlayOutSounds());
    Frame();
    EXPECT_TRUE(g_ticTacToeTimers.endFlag);
    EXPECT_EQ(g_ticTacToeTimers.endCountdown, 250);
    EXPECT_EQ(EndSoundPlaying(), "player");
    EXPECT_FLOAT_EQ(g_ticTacToeCells[3].growth, -0.02f);
    EXPECT_FLOAT_EQ(g_ticTacToeCells[0].growth, 0.0f);
}

TEST_F(TicTacToeTest, TheComputerCanWinAndThePlayersMarksShrinkAtHalfSpeed) {
    SetBoard("CC.PPCPPC");
    g_playerToMove = false;
    g_ticTacToeTimers.computerDelay = 0;
    Frame(); // the computer takes cell 2: its left column, and the board is full
    ASSERT_EQ(g_ticTacToeCells[2].owner, kOwnerComputer);
    ASSERT_NO_FATAL_FAILURE(PlayOutSounds());
    Frame(20);
    EXPECT_EQ(EndSoundPlaying(), "computer");
    EXPECT_TRUE(g_ticTacToeTimers.endFlag);
    EXPECT_FLOAT_EQ(g_ticTacToeCells[3].growth, -0.01f);
}

TEST_F(TicTacToeTest, AFullBoardWithoutALineIsADraw) {
    SetBoard("PCPPCCCPP");
    g_playerToMove = true;
    ASSERT_NO_FATAL_FAILURE(PlayOutSounds());
    Frame();
    EXPECT_TRUE(g_ticTacToeTimers.endFlag);
    EXPECT_EQ(EndSoundPlaying(), "draw");
}

// The board's questions answer and play nothing; the end that follows them plays its sound.
TEST_F(TicTacToeTest, TheBoardQueriesPlayNoSound) {
    ASSERT_NO_FATAL_FAILURE(PlayOutSounds());
    for (const char* board : {"PCPPCCCPP", "PPPCC.C..", "CCCPP.P.."}) {
        SCOPED_TRACE(board);
        SetBoard(board);
        IsBoardFull();
        HasLine(kOwnerPlayer);
        HasLine(kOwnerComputer);
        EXPECT_EQ(EndSoundPlaying(), "");
        EXPECT_FALSE(g_ticTacToeClick->IsPlaying());
    }
}

TEST_F(TicTacToeTest, F4DuringTheEndCountdownKeepsItRunningThenAnotherGameStarts) {
    SetBoard("PPPCC....");
    Frame();
    ASSERT_EQ(g_ticTacToeTimers.endCountdown, 250);
    Frame(100);
    input.keys[kKeyF4] = true;
    Frame();
    input.keys[kKeyF4] = false;
    EXPECT_EQ(Count(kOwnerPlayer), 0);
    EXPECT_EQ(g_ticTacToeTimers.endCountdown, 150);
    EXPECT_TRUE(g_ticTacToeTimers.endFlag);
    Frame(149);
    ASSERT_NO_FATAL_FAILURE(PlayOutSounds());
    Frame();
    EXPECT_EQ(g_ticTacToeTimers.endCountdown, 0);
    EXPECT_FALSE(g_ticTacToeTimers.endFlag);
    EXPECT_EQ(EndSoundPlaying(), "player"); // every new game plays it
    EXPECT_TRUE(g_playerToMove);
}

TEST_F(TicTacToeTest, MarksFadeDuringTheLastEightyFramesOfTheEnd) {
    SetBoard("PPPCC....");
    Frame();
    Frame(169);
    EXPECT_FLOAT_EQ(g_ticTacToeCells[0].alpha, 1.0f);
    Frame(40);
    EXPECT_NEAR(g_ticTacToeCells[0].alpha, 1.0f - 40 * 0.015f, 1e-4);
}

TEST_F(TicTacToeTest, TheEndCarriesAcrossAVisit) {
    SetBoard("PPPCC....");
    Frame(11);
    const int16_t left = g_ticTacToeTimers.endCountdown;
    ASSERT_GT(left, 0);
    input.keys[kKeyEscape] = true;
    Frame();
    input.keys[kKeyEscape] = false;
    EXPECT_EQ(g_frameRoutine, &MainMenuFrame);
    EndMainMenu();
    ASSERT_TRUE(StartTicTacToe());
    EXPECT_TRUE(g_ticTacToeTimers.endFlag);
    EXPECT_EQ(g_ticTacToeTimers.endCountdown, left);
    EXPECT_EQ(Count(kOwnerPlayer), 0);
}

// The marks' rocking stands still in calm mode, at the phase each was dealt.
TEST_F(TicTacToeTest, EveryCellsPhaseAdvancesEvenWhileEmpty) {
    const float before = g_ticTacToeCells[8].phase;
    Frame();
    const float after = g_ticTacToeCells[8].phase;
    if (IsCalmRun()) {
        EXPECT_EQ(after, before);
    } else {
        EXPECT_TRUE(after == 0 || std::abs(after - (before + 0.05f)) < 1e-5f);
    }
}

namespace {

// The columns, the rows and the diagonals, as cells.
const int kLineCells[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                              {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};

struct KLineCase {
    int line;
    int16_t owner;
};
void PrintTo(const KLineCase& c, std::ostream* os) {
    *os << (c.owner == kOwnerPlayer ? "player" : "computer") << ", line " << c.line;
}

class TicTacToeLineTest : public TicTacToeTest, public ::testing::WithParamInterface<KLineCase> {};

// Two marks of a line end nothing; the third ends the game for its owner, and the other
// side's mark shrinks, at the speed the winner decides.
TEST_P(TicTacToeLineTest, TheThirdMarkOfALineWins) {
    const KLineCase& c = GetParam();
    const int16_t other = c.owner == kOwnerPlayer ? kOwnerComputer : kOwnerPlayer;
    std::string board(kTicTacToeCells, '.');
    const char mark = c.owner == kOwnerPlayer ? 'P' : 'C';
    board[kLineCells[c.line][0]] = mark;
    board[kLineCells[c.line][1]] = mark;
    // A mark of the other side, off the line.
    int off = 0;
    while (board[off] != '.' || off == kLineCells[c.line][2]) {
        ++off;
    }
    board[off] = other == kOwnerPlayer ? 'P' : 'C';
    SetBoard(board);
    g_playerToMove = true;
    ASSERT_NO_FATAL_FAILURE(PlayOutSounds());
    Frame();
    EXPECT_FALSE(g_ticTacToeTimers.endFlag) << "two marks are no line";

    g_ticTacToeCells[kLineCells[c.line][2]] = {c.owner, 0, 0.8f, 1.0f, 0};
    Frame();
    EXPECT_TRUE(g_ticTacToeTimers.endFlag);
    EXPECT_EQ(EndSoundPlaying(), c.owner == kOwnerPlayer ? "player" : "computer");
    EXPECT_FLOAT_EQ(g_ticTacToeCells[off].growth, c.owner == kOwnerPlayer ? -0.02f : -0.01f);
    EXPECT_FLOAT_EQ(g_ticTacToeCells[kLineCells[c.line][0]].growth, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryLine, TicTacToeLineTest, ::testing::ValuesIn([] {
                             std::vector<KLineCase> cases;
                             for (int16_t owner : {kOwnerPlayer, kOwnerComputer}) {
                                 for (int line = 0; line < 8; ++line) {
                                     cases.push_back({line, owner});
                                 }
                             }
                             return cases;
                         }()),
                         [](const auto& info) {
                             const auto& cells = kLineCells[info.param.line];
                             return std::string(info.param.owner == kOwnerPlayer ? "Player"
                                                                                 : "Computer") +
                                    "Cells" + std::to_string(cells[0]) + std::to_string(cells[1]) +
                                    std::to_string(cells[2]);
                         });

// The number of 64-frame blocks the taken-cell sound plays for from where it stands.
int BlocksToTheEnd(KHandMixedSound& sound) {
    int blocks = 0;
    while (g_ticTacToeTaken->IsPlaying() && blocks < 100000) {
        sound.Mix(64);
        ++blocks;
    }
    return blocks;
}

TEST_F(TicTacToeTest, AButtonHeldOnATakenCellRepeatsItsSoundEachTimeItHasEnded) {
    ASSERT_NO_FATAL_FAILURE(PlayOutSounds());
    g_ticTacToeTaken->Play();
    const int whole = BlocksToTheEnd(sound);
    ASSERT_GE(whole, 4) << "the sound is too short to tell a restart from a play going on";

    SetBoard("....C....");
    g_playerToMove = true;
    PointAtCell(4);
    input.buttonDown = true;
    Frame();
    EXPECT_TRUE(g_ticTacToeTaken->IsPlaying());
    EXPECT_TRUE(g_playerToMove) << "a taken cell does not pass the turn";
    EXPECT_EQ(Count(kOwnerPlayer), 0);
    // Still held halfway through: the sound goes on rather than starting again.
    for (int i = 0; i < whole / 2; ++i) {
        sound.Mix(64);
    }
    Frame();
    EXPECT_LE(BlocksToTheEnd(sound), whole - whole / 2 + 1);
    Frame();
    EXPECT_TRUE(g_ticTacToeTaken->IsPlaying()) << "once ended it plays again";
    input.buttonDown = false;
    ASSERT_TRUE(sound.PlayOut(*g_ticTacToeTaken));
    Frame();
    EXPECT_FALSE(g_ticTacToeTaken->IsPlaying()) << "nothing is played without a press";
}

} // namespace
