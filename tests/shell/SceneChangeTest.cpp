// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The press that leaves one screen must not act on the next: whatever a press opens (the
// menu after the driver page, each game from the menu) sees the button as up until that
// press has been released. A screen left another way (Escape) holds nothing back: a button
// held over a menu item starts it on the menu's first frame.
#include "platform/Input.h"
#include "scenes/blocks/BlockGame.h"
#include "scenes/memory/MemoryGame.h"
#include "scenes/menu/MainMenu.h"
#include "scenes/music/MusicGame.h"
#include "scenes/slide/SlideGame.h"
#include "scenes/taquin/Taquin.h"
#include "scenes/tictactoe/TicTacToe.h"
#include "scenes/tictactoe/TicTacToeState.h"
#include "shell/MissingDriverPage.h"
#include "shell/Scene.h"
#include "tests/support/SceneTest.h"

#include <gtest/gtest.h>

namespace {

class SceneChange : public KSceneTest {
  protected:
    void TearDown() override {
        EndSlideGame();
        EndMusicGame();
        EndMemoryGame();
        EndBlockGame();
        EndTaquin();
        EndTicTacToe();
        EndMainMenu();
        KSceneTest::TearDown();
    }
    // One pass of the main loop's scene step; then reads the button as that frame's scene
    // read it.
    bool Step() {
        RunSceneFrame();
        return IsMouseButtonDown();
    }
    // Holds the button for the given frames; true when no frame read it as down.
    bool HeldFramesReadUp(int frames) {
        bool up = true;
        for (int i = 0; i < frames; ++i) {
            up = !Step() && up;
        }
        return up;
    }
};

TEST_F(SceneChange, EachGameStartedByAPressIgnoresThatPress) {
    struct Case {
        const char* game;
        int x, y;
        KFrameRoutine routine;
        void (*end)();
    };
    const Case cases[] = {
        {"slide", 375, 80, SlideGameFrame, EndSlideGame},
        {"music", 528, 80, MusicGameFrame, EndMusicGame},
        {"memory", 312, 221, MemoryGameFrame, EndMemoryGame},
        {"blocks", 530, 215, BlockGameFrame, EndBlockGame},
        {"taquin", 370, 370, TaquinFrame, EndTaquin},
        // Over the board's last cell as well as over the menu item.
        {"tic-tac-toe", 500, 340, TicTacToeFrame, EndTicTacToe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        StartMainMenu();
        MoveTo(c.x, c.y);
        input.buttonDown = false;
        Step();
        input.buttonDown = true;
        Step();
        ASSERT_EQ(g_frameRoutine, c.routine) << "the press did not start the game";
        EXPECT_TRUE(HeldFramesReadUp(40));
        EXPECT_EQ(g_frameRoutine, c.routine);
        input.buttonDown = false;
        Step();
        input.buttonDown = true;
        EXPECT_TRUE(Step()) << "a new press counts again";
        input.buttonDown = false;
        c.end();
    }
}

TEST_F(SceneChange, TicTacToeBoardStaysEmptyUnderTheStartingPress) {
    StartMainMenu();
    MoveTo(500, 340);
    Step();
    input.buttonDown = true;
    Step();
    ASSERT_EQ(g_frameRoutine, TicTacToeFrame);
    HeldFramesReadUp(40);
    for (const TicTacToeCell& cell : g_ticTacToeCells) {
        EXPECT_NE(cell.owner, kOwnerPlayer);
    }
}

// The continue rectangle of the driver page lies over the menu's taquin item.
TEST_F(SceneChange, ContinueOnTheDriverPageDoesNotReachTheMenu) {
    MoveTo(400, 400);
    input.buttonDown = true;
    ASSERT_FALSE(ShowMissingDriverPage());
    StartMainMenu();
    EXPECT_TRUE(HeldFramesReadUp(40));
    EXPECT_EQ(g_frameRoutine, MainMenuFrame) << "the continue press started a game";
    input.buttonDown = false;
    Step();
    input.buttonDown = true;
    Step();
    EXPECT_EQ(g_frameRoutine, TaquinFrame) << "a new press on the taquin starts it";
}

// Escape leaves each game with the button held over a menu item: the menu's first frame
// starts that item, as a press held while moving onto an item does.
TEST_F(SceneChange, EscapeWithTheButtonHeldOverAnItemStartsIt) {
    struct Case {
        const char* game;
        bool (*start)();
        KFrameRoutine routine;
        int x, y;                  // the menu item under the pointer
        KFrameRoutine startedNext; // the game that item starts
    };
    auto music = [] {
        StartMusicGame();
        return true;
    };
    const Case cases[] = {
        {"slide", StartSlideGame, SlideGameFrame, 312, 221, MemoryGameFrame},
        {"music", music, MusicGameFrame, 312, 221, MemoryGameFrame},
        {"memory", StartMemoryGame, MemoryGameFrame, 375, 80, SlideGameFrame},
        {"blocks", StartBlockGame, BlockGameFrame, 312, 221, MemoryGameFrame},
        {"taquin", StartTaquin, TaquinFrame, 312, 221, MemoryGameFrame},
        {"tic-tac-toe", StartTicTacToe, TicTacToeFrame, 375, 80, SlideGameFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        ASSERT_TRUE(c.start());
        ASSERT_EQ(g_frameRoutine, c.routine);
        MoveTo(c.x, c.y);
        input.buttonDown = true;
        input.keys[kKeyEscape] = true;
        Step();
        ASSERT_EQ(g_frameRoutine, MainMenuFrame) << "Escape did not leave the game";
        input.keys[kKeyEscape] = false;
        Step();
        EXPECT_EQ(g_frameRoutine, c.startedNext) << "the held button did not start the item";
        // That start was a press: the game it opened holds it back.
        EXPECT_TRUE(HeldFramesReadUp(5));
        input.buttonDown = false;
        Step();
        EndSlideGame();
        EndMemoryGame();
    }
}

} // namespace
