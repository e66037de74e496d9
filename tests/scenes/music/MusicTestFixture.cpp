// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/scenes/music/MusicTestFixture.h"

#include "platform/Random.h"
#include "shell/Scene.h"

#include <algorithm>

// Puts the music game into known states for its tests and reads the results back from the scene's
// globals. Scripted input only changes the fixture's mouse values, so a press counts once a frame
// has run. The sequence sits in a fixed-size array whose unused tail holds kMusicNoAnimal, and the
// first such entry marks its length.
uint32_t TicksDrawing(int animal) {
    for (uint32_t t = 1;; ++t) {
        SeedRandom(t);
        if (RandomInt() % kMusicAnimalCount == animal) {
            return t;
        }
    }
}

int SequenceLength() {
    auto end = std::find(g_musicSequence.begin(), g_musicSequence.end(), kMusicNoAnimal);
    return static_cast<int>(end - g_musicSequence.begin());
}

std::vector<uint8_t> SequenceNotes() {
    return {g_musicSequence.begin(), g_musicSequence.begin() + SequenceLength()};
}

int FreshlyPlayedAnimal() {
    for (int i = 0; i < kMusicAnimalCount; ++i) {
        if (g_musicAnimals[i].growth == 0.05f && g_musicAnimals[i].zoom == 1.0f) {
            return i;
        }
    }
    return -1;
}

void MusicGameTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(KSceneTest::SetUp());
    // Set before StartMusicGame, so that the start already sees music switched off and cleared
    // scene variables.
    g_musicEnabled = 0;
    g_musicScene = MusicSceneVariables{};
    g_musicSlide = 0;
    StartMusicGame();
}

bool MusicGameTest::RunUntilState(uint8_t state, int maxFrames) {
    // The state is tested before each frame, so a state already reached costs no frame.
    for (int i = 0; i < maxFrames && g_musicState != state; ++i) {
        Frame();
    }
    return g_musicState == state;
}

void MusicGameTest::PressAt(int x, int y) {
    input.mouseX = x;
    input.mouseY = y;
    input.buttonDown = true;
}

void MusicGameTest::Release() {
    input.buttonDown = false;
}

void MusicGameTest::ClickAnimal(int animal) {
    // Click boxes are 126 pixels apart: animal 0 is pressed at x 72, animal 1 at 198.
    PressAt(126 * animal + 8 + 64, 220);
    Frame();
    Release();
}

void MusicGameTest::SilenceSounds() {
    for (MusicAnimal& animal : g_musicAnimals) {
        animal.track = std::make_unique<KAudioTrack>();
    }
    g_musicClickTrack = std::make_unique<KAudioTrack>();
    g_musicWrongTrack = std::make_unique<KAudioTrack>();
    g_musicRightTrack = std::make_unique<KAudioTrack>();
}

void MusicGameTest::StartTurnWith(const std::vector<uint8_t>& notes) {
    // Clears the whole array first, or the tail of a longer earlier sequence would follow the new
    // notes.
    g_musicSequence.fill(kMusicNoAnimal);
    std::copy(notes.begin(), notes.end(), g_musicSequence.begin());
    g_musicAnswers.fill(kMusicNoAnimal);
    g_musicAnswerCount = 0;
    g_musicPlayPos = 0;
    g_musicState = kMusicPlayerTurn;
}
