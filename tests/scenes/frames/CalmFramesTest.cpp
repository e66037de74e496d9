// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Calm mode on every scene and the real data: each background keeps the angle (the block
// game its place) of its first frame, and once a scene has nothing left to show for what was
// done, its frames are the same bytes while the pointer rests; in normal mode the same
// backgrounds move, so the check sees a decoration that moves.
#include "graphics/KGraphic.h"
#include "platform/CalmMode.h"
#include "scenes/blocks/BlockGame.h"
#include "scenes/blocks/BlockGameState.h"
#include "scenes/memory/MemoryGame.h"
#include "scenes/memory/MemoryGameState.h"
#include "scenes/menu/MainMenu.h"
#include "scenes/menu/MainMenuState.h"
#include "scenes/music/MusicGame.h"
#include "scenes/music/MusicGameState.h"
#include "scenes/slide/SlideGame.h"
#include "scenes/slide/SlideGameState.h"
#include "scenes/taquin/Taquin.h"
#include "scenes/taquin/TaquinState.h"
#include "scenes/tictactoe/TicTacToe.h"
#include "scenes/tictactoe/TicTacToeState.h"
#include "shell/Scene.h"
#include "tests/scenes/HandMixedSound.h"
#include "tests/support/SceneTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct KCalmScene {
    const char* name;
    bool (*start)();
    // The background's angle, or the block game's scroll.
    const float* background;
    // Frames until what the start shows (a deal, the bands dropping in, the tune the music
    // game plays first) is over; 0 for the block game, whose conveyor never stops.
    int settleFrames;
};
void PrintTo(const KCalmScene& scene, std::ostream* out) {
    *out << scene.name;
}

const KCalmScene kCalmScenes[] = {
    {"menu",
     [] {
         StartMainMenu();
         return true;
     },
     &g_mainMenuAnimation.backgroundAngle, 20},
    {"slide", StartSlideGame, &g_slideGame.backgroundAngle, 200},
    {"music",
     [] {
         StartMusicGame();
         return true;
     },
     &g_musicScene.backgroundAngle, 600},
    {"memory", StartMemoryGame, &g_memoryTimers.backgroundAngle, 200},
    // The conveyor carries the blocks on whatever the mode.
    {"blocks", StartBlockGame, &g_blockBackgroundScroll, 0},
    {"taquin", StartTaquin, &g_taquinTimers.backgroundAngle, 600},
    {"tictactoe", StartTicTacToe, &g_ticTacToeTimers.backgroundAngle, 200},
};

class CalmFrames : public KSceneTest, public testing::WithParamInterface<KCalmScene> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(KSceneTest::SetUp());
        g_musicEnabled = 0;
        // Away from every item, button and card.
        MoveTo(320, 470);
    }

    std::vector<unsigned char> DrawFrame() {
        KGraphic::SetClearColor(0, 0, 0, 1);
        KGraphic::SetWorldView(0, 0, 0, 1, true);
        Frame();
        return gl.ReadPixels();
    }

    KHandMixedSound sound;
};

TEST_P(CalmFrames, BackgroundKeepsItsFirstAngleOnlyInCalmMode) {
    const KCalmScene& scene = GetParam();
    for (const bool calm : {true, false}) {
        SCOPED_TRACE(calm ? "calm" : "normal");
        g_calmMode = calm;
        ASSERT_TRUE(scene.start());
        Frame();
        const float first = *scene.background;
        Frame(100);
        if (calm) {
            EXPECT_EQ(*scene.background, first);
        } else {
            EXPECT_NE(*scene.background, first);
        }
        KSceneTest::TearDown();
        ASSERT_NO_FATAL_FAILURE(KSceneTest::SetUp());
    }
}

using CalmSettledFrames = CalmFrames;

TEST_P(CalmSettledFrames, ASettledSceneDrawsTheSameBytesWhileThePointerRests) {
    const KCalmScene& scene = GetParam();
    g_calmMode = true;
    ASSERT_TRUE(scene.start());
    Frame(scene.settleFrames);
    ASSERT_NE(g_frameRoutine, nullptr);
    const std::vector<unsigned char> settled = DrawFrame();
    int differing = 0;
    for (int frame = 1; frame <= 120; ++frame) {
        if (DrawFrame() != settled && ++differing <= 3) {
            ADD_FAILURE() << "frame " << frame << " after settling differs";
        }
    }
    EXPECT_EQ(differing, 0);
}

class CalmBlocks : public KSceneTest {
  protected:
    KHandMixedSound sound;
};

TEST_F(CalmBlocks, DriftAndRockingStandStillWhileTheConveyorMoves) {
    g_calmMode = true;
    g_musicEnabled = 0;
    ASSERT_TRUE(StartBlockGame());
    Frame(2);
    const float scroll = g_blockBackgroundScroll;
    const float side = g_blockSideScroll;
    BlockRow rows[kBlockRowCount];
    std::copy(std::begin(g_blockRows), std::end(g_blockRows), rows);
    Frame(60);
    EXPECT_EQ(g_blockBackgroundScroll, scroll);
    EXPECT_EQ(g_blockSideScroll, side);
    bool moved = false;
    for (int r = 0; r < kBlockRowCount; ++r) {
        moved = moved || g_blockRows[r].y != rows[r].y;
        for (int k = 0; k < kBlockSlotCount; ++k) {
            if (g_blockRows[r].cells[k].animal == rows[r].cells[k].animal) {
                EXPECT_EQ(g_blockRows[r].cells[k].phase, rows[r].cells[k].phase)
                    << "row " << r << " block " << k;
            }
        }
    }
    EXPECT_TRUE(moved) << "the conveyor stood still";
}

std::string SceneName(const testing::TestParamInfo<KCalmScene>& info) {
    return info.param.name;
}

std::vector<KCalmScene> ScenesThatSettle() {
    std::vector<KCalmScene> scenes;
    std::copy_if(std::begin(kCalmScenes), std::end(kCalmScenes), std::back_inserter(scenes),
                 [](const KCalmScene& scene) { return scene.settleFrames > 0; });
    return scenes;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, CalmFrames, testing::ValuesIn(kCalmScenes), SceneName);
INSTANTIATE_TEST_SUITE_P(EverySceneThatSettles, CalmSettledFrames,
                         testing::ValuesIn(ScenesThatSettle()), SceneName);

} // namespace
