// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The listen-and-repeat rules of the music game: building the sequence, demonstrating it,
// taking the player's answers and the spins that end a stage or the whole game; and the
// animation values the drawing reads (the background's turn, the animals' swell and rocking,
// the pulse of the strip's card).
#include "scenes/music/MusicGameState.h"

#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "scenes/shared/SceneClock.h"
#include "scenes/shared/SceneRect.h"
#include "scenes/shared/SceneSound.h"

#include <algorithm>
#include <cmath>

namespace {

// Zero is a valid animal index, so a zeroed array would read as a sequence of dogs; each slot has
// to be filled with the marker instead.
constexpr KMusicSlots MakeEmptySlots() {
    KMusicSlots slots{};
    slots.fill(kMusicNoAnimal);
    return slots;
}

constexpr int32_t kPauseAfterCall = 50;
constexpr float kSpinTurns = 1080.0f;
constexpr float kSpinAcceleration = 0.04f;
constexpr float kMaxSlideSpeed = 8.0f;
// Slide units (two pixels each) that carry the strip between an even position and the next
// one, and between an odd position and the next one.
constexpr int16_t kSlideFromEven = 49;
constexpr int16_t kSlideFromOdd = 47;

bool AnyAnimalSounding() {
    return std::any_of(std::begin(g_musicAnimals), std::end(g_musicAnimals),
                       [](const MusicAnimal& a) { return IsSceneSoundPlaying(a.track); });
}

// A spinAngle of exactly 0 is how RunStageEnd and RunGameEnd recognise their first frame, so a
// spin has to end here for the next one to start with its sound.
void ClearSpin() {
    g_musicScene.spinSpeed = 0;
    g_musicScene.spinAngle = 0;
}

// The speed grows before it is added, so the first frame already leaves 0: 0.04 degrees, then
// 0.12, then 0.24. Passing kSpinTurns takes about 232 frames.
void SpinOneFrame() {
    g_musicScene.spinSpeed += kSpinAcceleration;
    g_musicScene.spinAngle += g_musicScene.spinSpeed;
}

// States 1, 3 and 4: one call after the other, with a pause once each call has ended.
void RunDemonstration() {
    uint8_t note = MusicSequenceAt(g_musicPlayPos);
    if (AnyAnimalSounding()) {
        // Re-armed on each frame a call is heard, so the countdown starts only when the call ends.
        // The last call gets the pause too, before the turn changes.
        g_musicScene.pauseFrames = kPauseAfterCall;
        return;
    }
    if (g_musicScene.pauseFrames > 0) {
        g_musicScene.pauseFrames -= 1;
        return;
    }
    if (note >= kMusicAnimalCount) {
        g_musicState = kMusicTurnChange;
        return;
    }
    g_musicPlayPos += 1;
    if (g_musicPlayPos >= kMusicLastPosition) {
        // ResetMusicGame sets the state to kMusicNewGame, so the winning state must be assigned
        // after it. The sequence is empty from here on, which makes RunGameEnd's AddMusicNote
        // start again with one note.
        ResetMusicGame();
        g_musicState = kMusicGameWon;
        return;
    }
    if (!PlaySequenceNote(g_musicPlayPos - 1)) {
        g_musicPlayPos -= 1;
    }
}

// States 6 and 7: the animals spin while the strip runs back to its first position.
void RunStageEnd(bool completed) {
    MusicSceneVariables& scene = g_musicScene;
    // True on the first frame only, since SpinOneFrame below moves the angle off 0.
    if (scene.spinAngle == 0) {
        PlaySceneSound(completed ? g_musicRightTrack : g_musicWrongTrack);
        g_musicSlide = 0;
        scene.slideSpeed = 0.1f;
    }
    SpinOneFrame();
    if (g_musicAnswerCount > 0) {
        scene.slideSpeed += 0.02f;
        // The cast drops the fraction, so the strip stands still until slideSpeed reaches 1, about
        // 45 frames in. The speed is kept from piece to piece, so a long strip runs back faster
        // and faster.
        g_musicSlide = static_cast<int16_t>(g_musicSlide + scene.slideSpeed);
        if (scene.slideSpeed > kMaxSlideSpeed) {
            scene.slideSpeed = kMaxSlideSpeed;
        }
    }
    // Going back from an odd position crosses the gap that follows an even one, so the test is the
    // reverse of the one in HandleMusicAnswer.
    int16_t threshold = (g_musicAnswerCount % 2 != 0) ? kSlideFromEven : kSlideFromOdd;
    if (g_musicSlide >= threshold) {
        g_musicSlide = 0;
        if (g_musicAnswerCount >= 0 && g_musicAnswerCount < kMusicSequenceSlots) {
            g_musicAnswers[g_musicAnswerCount] = kMusicNoAnimal;
        }
        g_musicAnswerCount = static_cast<int16_t>(std::max(0, g_musicAnswerCount - 1));
    }
    // Both the spin and the rewind must be over; with many answers the animals keep spinning past
    // kSpinTurns until the strip is back at 0.
    if (scene.spinAngle > kSpinTurns && g_musicAnswerCount == 0 && g_musicSlide == 0) {
        ClearSpin();
        if (completed) {
            AddMusicNote();
        } else {
            // After a wrong answer the same sequence is demonstrated again from its start, with no
            // note added.
            g_musicPlayPos = 0;
            g_musicState = kMusicDemonstration;
        }
    }
}

// State 8: a last, fading spin before a new game of one note.
void RunGameEnd() {
    MusicSceneVariables& scene = g_musicScene;
    if (scene.spinAngle == 0) {
        PlaySceneSound(g_musicRightTrack);
    }
    // From 1.0 this takes about 200 frames, so the fade is complete before the spin ends.
    scene.fade -= 0.005f;
    if (scene.fade <= 0) {
        scene.fade = 0;
    }
    SpinOneFrame();
    if (scene.spinAngle > kSpinTurns) {
        ClearSpin();
        AddMusicNote();
        scene.fade = 1.0f;
    }
}

// State 9: the strip slides one piece to the left after a right answer.
void RunStripSlide() {
    g_musicSlide -= 1;
    if (g_musicSlide <= 0) {
        g_musicSlide = 0;
        // g_musicAnswerCount was already raised by the right answer, so this looks at the next
        // note to give; an empty slot there means the whole sequence has been repeated.
        bool allRepeated = MusicSequenceAt(g_musicAnswerCount) == kMusicNoAnimal;
        g_musicState = allRepeated ? kMusicStageCompleted : kMusicPlayerTurn;
    }
}

} // namespace

// Sequence values and FindAnimalAt's results index this table, so its order also sets which animal
// a click box stands for.
MusicAnimal g_musicAnimals[kMusicAnimalCount] = {
    {0, 1.0f, 0, 0, "data\\audio\\dog.ogg", nullptr},
    {1, 1.0f, 0, 0, "data\\audio\\pig.ogg", nullptr},
    {2, 1.0f, 0, 0, "data\\audio\\frog.ogg", nullptr},
    {3, 1.0f, 0, 0, "data\\audio\\cow.ogg", nullptr},
    {4, 1.0f, 0, 0, "data\\audio\\sheep.ogg", nullptr},
};
KMusicSlots g_musicSequence = MakeEmptySlots();
KMusicSlots g_musicAnswers = MakeEmptySlots();
uint8_t g_musicState = kMusicNewGame;
int16_t g_musicPlayPos = 0;
int16_t g_musicAnswerCount = 0;
int16_t g_musicSlide = 0;
MusicSceneVariables g_musicScene;

uint8_t MusicSequenceAt(int position) {
    if (position < 0 || position >= kMusicSequenceSlots) {
        return kMusicNoAnimal;
    }
    return g_musicSequence[position];
}

// The random phases, from 0 to 3.3 radians for remainders 0 to 99, keep the animals from rocking
// in step. The answers are left for AddMusicNote to clear.
void ResetMusicGame() {
    SeedRandom(GetTicks());
    for (MusicAnimal& animal : g_musicAnimals) {
        animal.zoom = 1.0f;
        animal.phase = static_cast<float>(RandomInt() % 100) * (1.0f / 30.0f);
    }
    g_musicSequence.fill(kMusicNoAnimal);
    g_musicState = kMusicNewGame;
    g_musicPlayPos = 0;
    g_musicAnswerCount = 0;
}

// Fills the first empty slot and keeps the notes before it, so each stage is one note longer. The
// same animal may come twice running; a full sequence is replayed unchanged.
void AddMusicNote() {
    SeedRandom(GetTicks());
    auto empty = std::find(g_musicSequence.begin(), g_musicSequence.end(), kMusicNoAnimal);
    if (empty != g_musicSequence.end()) {
        *empty = static_cast<uint8_t>(RandomInt() % kMusicAnimalCount);
    }
    g_musicAnswers.fill(kMusicNoAnimal);
    g_musicPlayPos = 0;
    g_musicState = kMusicDemonstration;
    g_musicAnswerCount = 0;
}

// The index is not checked, so callers must pass 0 to kMusicAnimalCount - 1. The growth set here
// starts the swell that UpdateAnimalPulse carries on.
void PlayAnimal(int animal) {
    PlaySceneSound(g_musicAnimals[animal].track);
    g_musicAnimals[animal].growth = 0.05f;
}

bool PlaySequenceNote(int16_t position) {
    uint8_t note = MusicSequenceAt(position);
    if (note >= kMusicAnimalCount) {
        return false;
    }
    PlayAnimal(note);
    return true;
}

// After a call the zoom climbs from 1.0 to 1.5 in about 10 frames and shrinks back in about 50. At
// rest the second branch holds it at 1.0 with no growth.
void UpdateAnimalPulse(int animal) {
    MusicAnimal& a = g_musicAnimals[animal];
    a.zoom += a.growth;
    if (a.zoom >= 1.5f) {
        a.growth = -0.01f;
    } else if (a.zoom <= 1.0f) {
        a.zoom = 1.0f;
        a.growth = 0;
    }
}

void AdvanceMusicAnimation() {
    MusicSceneVariables& scene = g_musicScene;
    for (int i = 0; i < kMusicAnimalCount; ++i) {
        // Done before the calm-mode test, because the swell shows which animal is calling and is
        // no decoration.
        UpdateAnimalPulse(i);
    }
    if (!DecorationsMove()) {
        return;
    }
    scene.backgroundAngle += 0.1f;
    TurnPhase(scene.stripPhase, 0.08f, 6.28f);
    // The animals rock only while they do not spin.
    if (scene.spinAngle != 0) {
        return;
    }
    for (MusicAnimal& animal : g_musicAnimals) {
        animal.phase += 0.04f;
        if (animal.phase >= 6.28f) {
            animal.phase = 0;
        }
    }
}

float MusicRockingAngle(const MusicAnimal& animal) {
    return 16.0f * std::sin(animal.phase);
}

int FindAnimalAt(int x, int y) {
    for (int k = 0; k < kMusicAnimalCount; ++k) {
        // Boxes are 128 wide but 126 apart, so neighbours overlap: x 135 lies inside both 8 to 136
        // and 134 to 262, and the lower index wins.
        const auto left = static_cast<int16_t>(126.0 * k + 8.0);
        if (IsStrictlyInside({left, 155, static_cast<int16_t>(left + 128), 283}, x, y)) {
            return k;
        }
    }
    return -1;
}

void HandleMusicAnswer() {
    // The button has no latch. Waiting for these sounds keeps a button still held from giving the
    // next answer while they play.
    if (AnyAnimalSounding() || IsSceneSoundPlaying(g_musicClickTrack) ||
        IsSceneSoundPlaying(g_musicWrongTrack)) {
        return;
    }
    if (!IsMouseButtonDown()) {
        return;
    }
    int16_t x = static_cast<int16_t>(GetMouseX());
    int16_t y = static_cast<int16_t>(GetMouseY());
    int k = FindAnimalAt(x, y);
    if (k < 0 || g_musicAnswerCount < 0 || g_musicAnswerCount >= kMusicSequenceSlots) {
        return;
    }
    if (IsSceneSoundPlaying(g_musicAnimals[k].track)) {
        g_musicAnimals[k].track->Stop();
    }
    PlayAnimal(k);
    g_musicAnswers[g_musicAnswerCount] = static_cast<uint8_t>(k);
    if (k == g_musicSequence[g_musicAnswerCount]) {
        // Position 0 rests at x 252 and piece 1 at 370. Once piece 1 is current it rests at 271,
        // and 271 + 2 x 49 = 369, so the strip starts its slide almost where it stood.
        g_musicSlide = (g_musicAnswerCount % 2 == 0) ? kSlideFromEven : kSlideFromOdd;
        g_musicAnswerCount += 1;
        g_musicState = kMusicStripSlide;
        return;
    }
    PlaySceneSound(g_musicWrongTrack);
    // PlayAnimal has just started the chosen animal's call; it is cut off so that the wrong-answer
    // sound is heard alone, while the swell goes on.
    for (MusicAnimal& animal : g_musicAnimals) {
        if (IsSceneSoundPlaying(animal.track)) {
            animal.track->Stop();
        }
    }
    g_musicState = kMusicWrongAnswer;
}

void RunMusicStateStep() {
    switch (g_musicState) {
    case kMusicNewGame:
        AddMusicNote();
        break;
    case kMusicTurnChange:
        // HandleMusicAnswer takes no answer until this click has ended.
        PlaySceneSound(g_musicClickTrack);
        g_musicState = kMusicPlayerTurn;
        break;
    case kMusicPlayerTurn:
        HandleMusicAnswer();
        break;
    case kMusicStageCompleted:
        RunStageEnd(true);
        break;
    case kMusicWrongAnswer:
        RunStageEnd(false);
        break;
    case kMusicGameWon:
        RunGameEnd();
        break;
    case kMusicStripSlide:
        RunStripSlide();
        break;
    default:
        RunDemonstration();
        break;
    }
}
