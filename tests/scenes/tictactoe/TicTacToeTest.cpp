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
#include <string>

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

TEST_F(TicTacToeTest, EveryCellsPhaseAdvancesEvenWhileEmpty) {
    const float before = g_ticTacToeCells[8].phase;
    Frame();
    const float after = g_ticTacToeCells[8].phase;
    EXPECT_TRUE(after == 0 || std::abs(after - (before + 0.05f)) < 1e-5f);
}
