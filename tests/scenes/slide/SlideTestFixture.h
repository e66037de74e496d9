// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The slide game, run frame by frame as the main loop runs it, with scripted input, a fixed
// tick count and small pictures of known colours.
#pragma once

#include "scenes/slide/SlideGame.h"

#include "platform/Input.h"
#include "scenes/slide/SlideGameState.h"
#include "shell/Scene.h"
#include "tests/scenes/slide/SlideTestData.h"
#include "tests/support/SceneTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

// Stands for the scene that was running before the slide game was started.
void OtherScene();

// One slide moves a band by pitch = picture width + 50 board pixels at 8 per frame.
inline constexpr int kPitch = kTestAnimalWidth + 50;
inline constexpr int kSlideFrames = (kPitch + kSlideSpeed - 1) / kSlideSpeed;

using KBand = std::array<int16_t, kSlidePositions>;

inline KBand Band(int band) {
    KBand cells{};
    for (int p = 0; p < kSlidePositions; ++p) {
        cells[p] = g_slideGame.cells[p][band];
    }
    return cells;
}

// The band as it stands after `steps` moves to the right (negative: to the left).
inline KBand Rotated(const KBand& band, int steps) {
    KBand moved{};
    for (int p = 0; p < kSlidePositions; ++p) {
        moved[((p + steps) % kSlidePositions + kSlidePositions) % kSlidePositions] = band[p];
    }
    return moved;
}

class SlideGameTest : public KSceneTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(KSceneTest::SetUp());
        s_ticks = 123456;
        g_slideGame = KSlideGameState{};
        g_frameRoutine = OtherScene;
        g_musicEnabled = 0;
    }

    // Starts the game at `level` and waits until every band has risen into place.
    void Start(int16_t level = 1) {
        g_slideGame.level = level;
        ASSERT_TRUE(StartSlideGame());
        ASSERT_EQ(g_frameRoutine, SlideGameFrame);
        Frame(45);
        ASSERT_FALSE(g_slideGame.won);
    }

    void Press(uint8_t key, bool down = true) { input.keys[key] = down; }
    void ReleaseAll() { input = KInputSnapshot{}; }

    // The mouse held down in the middle of on-screen button i.
    void HoldButton(int i) {
        input.mouseX = g_slideButtons[i].x + kSlideButtonWidth / 2;
        input.mouseY = g_slideButtons[i].y + kSlideButtonHeight / 2;
        input.buttonDown = true;
    }

    // Keeps the board from being won by moving the target out of the middle of `band`.
    void KeepUnsolved(int band) {
        auto& cells = g_slideGame.cells;
        if (cells[2][band] == g_slideGame.target) {
            std::swap(cells[2][band], cells[0][band]);
        }
    }

    // Brings the target whole into the middle position.
    void Solve() {
        auto& cells = g_slideGame.cells;
        for (int b = 0; b < g_slideGame.bandCount; ++b) {
            for (int p = 0; p < kSlidePositions; ++p) {
                if (cells[p][b] == g_slideGame.target) {
                    std::swap(cells[p][b], cells[2][b]);
                }
            }
        }
    }

    KSlideTestData data;
};
