#include "tests/support/SceneTest.h"

#include "graphics/KGraphic.h"
#include "platform/Clock.h"
#include "shell/Scene.h"

#include <cstdlib>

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
    SetScriptedInput(&input);
    SetTickSource(SceneTicks);
}

void KSceneTest::TearDown() {
    SetScriptedInput(nullptr);
    SetTickSource(nullptr);
    g_frameRoutine = nullptr;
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
