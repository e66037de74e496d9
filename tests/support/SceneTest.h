// A scene driven frame by frame: offscreen drawing, scripted input, a tick count the test
// sets, and recorders instead of message boxes. Derived fixtures start their scene after
// KSceneTest::SetUp and end it before KSceneTest::TearDown.
#pragma once

#include "platform/Input.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

class KSceneTest : public testing::Test {
  public:
    // What GetTicks answers, so every deal and shuffle is repeatable.
    static uint32_t s_ticks;

  protected:
    void SetUp() override;
    void TearDown() override;

    // One pass of the main loop, without the pointer and the flip.
    void Frame(int count = 1);
    void MoveTo(int x, int y);

    KOffscreenGl gl;
    KInputSnapshot input;
};
