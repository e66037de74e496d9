// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every scene on the real data, its frames drawn twice from the same state: once with the
// plain OpenGL state and once with the drawing shortcuts (graphics/DrawShortcuts.h). The two
// must be the same bytes, frame after frame, while the pointer passes over the whole screen,
// so that hovered pictures zoom and pulse and everything else turns and fades as it does in
// play.
#include "graphics/KGraphic.h"
#include "platform/Random.h"
#include "scenes/blocks/BlockGame.h"
#include "scenes/memory/MemoryGame.h"
#include "scenes/menu/MainMenu.h"
#include "scenes/music/MusicGame.h"
#include "scenes/slide/SlideGame.h"
#include "scenes/taquin/Taquin.h"
#include "scenes/tictactoe/TicTacToe.h"
#include "shell/Scene.h"
#include "tests/scenes/HandMixedSound.h"
#include "tests/support/RestoredState.h"
#include "tests/support/SceneTest.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

constexpr int kFrames = 65;

struct KScene {
    const char* name;
    bool (*start)();
};
void PrintTo(const KScene& scene, std::ostream* out) {
    *out << scene.name;
}

const KScene kScenes[] = {
    {"menu",
     [] {
         StartMainMenu();
         return true;
     }},
    {"slide", StartSlideGame},
    {"music",
     [] {
         StartMusicGame();
         return true;
     }},
    {"memory", StartMemoryGame},
    {"blocks", StartBlockGame},
    {"taquin", StartTaquin},
    {"tictactoe", StartTicTacToe},
};

class SameFrames : public KSceneTest, public testing::WithParamInterface<KScene> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(KSceneTest::SetUp());
        keep.Keep(KGraphic::g_drawShortcuts);
        g_musicEnabled = 0;
        KGraphic::SetTextureFiltering(true);
    }
    void TearDown() override {
        KSceneTest::TearDown();
        KGraphic::SetTextureFiltering(false);
    }

    // The next frame of the scene on a cleared screen, the random numbers drawn from `seed`.
    std::vector<unsigned char> DrawFrame(bool shortcuts, uint32_t seed) {
        SeedRandom(seed);
        return ReadFrameDrawnWith(gl, shortcuts, [this] { Frame(); });
    }

    KHandMixedSound sound;
    KRestoredState keep;
};

// A sweep to and fro over the screen in rows, the button up.
void PointerAt(int frame, int* x, int* y) {
    const int row = frame / 13;
    const int step = frame % 13;
    *x = row % 2 == 0 ? 10 + step * 50 : 610 - step * 50;
    *y = 20 + row * 100;
}

TEST_P(SameFrames, ShortcutsDrawTheSameBytes) {
    ASSERT_TRUE(GetParam().start());
    int differing = 0;
    for (int frame = 0; frame < kFrames && g_frameRoutine != nullptr; ++frame) {
        int x = 0;
        int y = 0;
        PointerAt(frame, &x, &y);
        MoveTo(x, y);
        std::vector<unsigned char> plain;
        {
            // Whatever the first drawing moves on (clocks, zooms, the board) comes back.
            KRestoredSceneState sameState;
            plain = DrawFrame(false, uint32_t(frame));
        }
        const std::vector<unsigned char> quick = DrawFrame(true, uint32_t(frame));
        if (plain != quick && ++differing <= 3) {
            ADD_FAILURE() << "frame " << frame << " differs, pointer at " << x << "," << y;
        }
    }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SameFrames, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<KScene>& info) {
                             return info.param.name;
                         });

} // namespace
