// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/SceneTest.h"

#include "graphics/KGraphic.h"
#include "platform/CalmMode.h"
#include "platform/Clock.h"
#include "scenes/blocks/BlockGame.h"
#include "scenes/memory/MemoryGame.h"
#include "scenes/menu/MainMenu.h"
#include "scenes/music/MusicGame.h"
#include "scenes/slide/SlideGame.h"
#include "scenes/taquin/Taquin.h"
#include "scenes/tictactoe/TicTacToe.h"
#include "shell/Scene.h"

#include <cstdlib>
#include <cstring>

uint32_t KSceneTest::s_ticks = 1000;

namespace {
uint32_t SceneTicks() {
    return KSceneTest::s_ticks;
}
} // namespace

void KSceneTest::SetUp() {
    ASSERT_TRUE(gl.IsReady());
    // Sounds are checked through their tracks, so a sound device must exist.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    InstallRecorders();
    g_calmMode = IsCalmRun();
    s_ticks = 1000;
    SetScriptedInput(&input);
    SetTickSource(SceneTicks);
}

void KSceneTest::TearDown() {
    // Each end routine frees only what its scene holds, so all of them may run.
    EndMainMenu();
    EndSlideGame();
    EndBlockGame();
    EndMusicGame();
    EndMemoryGame();
    EndTaquin();
    EndTicTacToe();
    SetScriptedInput(nullptr);
    SetTickSource(nullptr);
}

bool KSceneTest::IsCalmRun() {
    const char* calm = std::getenv("PIKABO_TEST_CALM");
    return calm != nullptr && std::strcmp(calm, "1") == 0;
}

void KSceneTest::Frame(int count) {
    for (int i = 0; i < count && g_frameRoutine != nullptr; ++i) {
        g_frameRoutine();
        KGraphic::ResetView();
    }
}

void KSceneTest::MoveTo(int x, int y) {
    input.mouseX = x;
    input.mouseY = y;
}
