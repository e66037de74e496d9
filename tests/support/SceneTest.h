// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A scene driven frame by frame: offscreen drawing, scripted input, a tick count the test
// sets, and recorders instead of message boxes. Derived fixtures start their scene after
// KSceneTest::SetUp; KSceneTest::TearDown ends every scene still holding objects, and the
// values the scenes keep for the whole run are put back when the test ends.
#pragma once

#include "platform/Input.h"
#include "tests/support/RestoredState.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

class KSceneTest : public testing::Test {
  public:
    // What GetTicks answers, so every deal and shuffle is repeatable; 1000 at each start.
    static uint32_t s_ticks;
    // Every scene test program also runs whole in calm mode (PIKABO_TEST_CALM=1, see
    // tests/scenes/CMakeLists.txt); SetUp puts the scenes in the run's mode and the mode is
    // put back when the test ends.
    static bool IsCalmRun();

  protected:
    void SetUp() override;
    void TearDown() override;

    // One pass of the main loop, without the pointer and the flip.
    void Frame(int count = 1);
    void MoveTo(int x, int y);

    // Declared first, so it is put back last, after everything else of the fixture is gone.
    KRestoredSceneState restored;
    KOffscreenGl gl;
    KInputSnapshot input;
};
