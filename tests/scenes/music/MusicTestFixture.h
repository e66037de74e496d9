// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Drives the music game frame by frame with scripted input and a tick count of the test's own.
// Its sounds are mixed by hand: one plays until the test plays it out (or a silent track
// stands in for it).
#pragma once

#include "scenes/music/MusicGame.h"
#include "scenes/music/MusicGameState.h"
#include "tests/scenes/HandMixedSound.h"
#include "tests/support/SceneTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class MusicGameTest : public KSceneTest {
  protected:
    void SetUp() override;

    // Runs frames until the state is reached; false when it is not within maxFrames.
    bool RunUntilState(uint8_t state, int maxFrames = 2000);
    // Presses the button over the middle of the animal's click box for one frame.
    void ClickAnimal(int animal);
    void PressAt(int x, int y);
    void Release();
    // Replaces every sound of the scene by an empty track: the game as it runs without sound.
    void SilenceSounds();
    // The player's turn of a fresh stage with this sequence.
    void StartTurnWith(const std::vector<uint8_t>& notes);

    KHandMixedSound sound;
};

// A tick count whose first random number after seeding draws this animal.
uint32_t TicksDrawing(int animal);
int SequenceLength();
std::vector<uint8_t> SequenceNotes();
// The animal that started its call in the last frame (fresh growth from rest), or -1.
int FreshlyPlayedAnimal();
