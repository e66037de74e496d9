// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules of the music game, played without sound: every call ends at once, so the
// demonstration gives one note per frame and answers are taken straight away.
#include "tests/scenes/music/MusicTestFixture.h"

#include "audio/KAudioTrack.h"
#include "scenes/menu/MainMenu.h"
#include "scenes/shared/SceneAssets.h"
#include "shell/Scene.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The two helpers are the halves of a stage: WatchDemonstration runs frames until the player's
// turn and AnswerAll plays that turn. Both cap their loops, so a state that never changes fails a
// later check instead of hanging the run.
class SilentMusicGame : public MusicGameTest {
  protected:
    // GoogleTest calls only the most derived SetUp, so the fixture's own has to be called from
    // here.
    void SetUp() override {
        MusicGameTest::SetUp();
        SilenceSounds();
    }

    // Repeats the whole sequence, each answer followed by its strip slide.
    void AnswerAll() {
        // The assertions in this loop return from the helper only, not from the calling test, so
        // callers check the resulting state themselves. The slide after the last note ends in
        // kMusicStageCompleted, which also leaves the inner loop.
        for (uint8_t note : SequenceNotes()) {
            ASSERT_EQ(g_musicState, kMusicPlayerTurn);
            ClickAnimal(note);
            ASSERT_EQ(g_musicState, kMusicStripSlide);
            for (int i = 0; i < 100 && g_musicState == kMusicStripSlide; ++i) {
                Frame();
            }
        }
    }

    // The animals that start their calls until the player's turn. Each call is put back to
    // rest at once, so that a call repeated in the next frame shows as a fresh growth.
    std::vector<uint8_t> WatchDemonstration() {
        std::vector<uint8_t> played;
        for (int i = 0; i < 400 && g_musicState != kMusicPlayerTurn; ++i) {
            Frame();
            for (int k = 0; k < kMusicAnimalCount; ++k) {
                // A call sets growth to exactly 0.05, so the exact float comparison recognises it.
                // Without the reset below, one call would be counted again in each frame in which
                // the animal is still swelling.
                if (g_musicAnimals[k].growth == 0.05f) {
                    played.push_back(static_cast<uint8_t>(k));
                    g_musicAnimals[k].growth = 0;
                    g_musicAnimals[k].zoom = 1.0f;
                }
            }
        }
        return played;
    }
};

TEST_F(SilentMusicGame, EntryPreparesAnEmptyGame) {
    EXPECT_EQ(g_frameRoutine, &MusicGameFrame);
    EXPECT_EQ(g_musicState, kMusicNewGame);
    EXPECT_EQ(SequenceLength(), 0);
    EXPECT_TRUE(g_musicTrack != nullptr);
    for (const MusicAnimal& animal : g_musicAnimals) {
        EXPECT_EQ(animal.zoom, 1.0f);
        EXPECT_GE(animal.phase, 0.0f);
        EXPECT_LE(animal.phase, 3.3f);
    }
}

// Setting s_ticks through TicksDrawing decides which animal the game draws next, so it has to be
// set before the frame that adds the note. The draws 3, 0, 4, 4, 1 build {3}, {3, 0}, {3, 0, 4}
// and so on; the double 4 shows that a repeated animal is called twice.
TEST_F(SilentMusicGame, FirstStageHasOneNoteAndEachCompletedStageAddsOne) {
    const uint8_t draws[] = {3, 0, 4, 4, 1};
    s_ticks = TicksDrawing(draws[0]);
    Frame();
    EXPECT_EQ(g_musicState, kMusicDemonstration);
    EXPECT_EQ(SequenceNotes(), std::vector<uint8_t>{3});
    std::vector<uint8_t> expected{3};
    for (int stage = 1; stage < 5; ++stage) {
        EXPECT_EQ(WatchDemonstration(), expected) << "stage " << stage;
        ASSERT_EQ(g_musicState, kMusicPlayerTurn);
        AnswerAll();
        EXPECT_EQ(g_musicState, kMusicStageCompleted);
        s_ticks = TicksDrawing(draws[stage]);
        ASSERT_TRUE(RunUntilState(kMusicDemonstration));
        expected.push_back(draws[stage]);
        EXPECT_EQ(SequenceNotes(), expected);
        EXPECT_EQ(g_musicAnswerCount, 0);
        EXPECT_EQ(g_musicPlayPos, 0);
    }
}

// One step per frame: the first draws the note, the second calls it, the third finds the sequence
// at its end and changes to kMusicTurnChange, and the fourth starts the click and gives the player
// the turn.
TEST_F(SilentMusicGame, TurnChangePlaysTheClickAndHandsOver) {
    // The click alone sounds; mixed by hand, it plays until the test plays it out.
    const KSceneSound click[] = {{&g_musicClickTrack, "data\\audio\\click1.ogg", 200, 100}};
    LoadSceneSounds(click);
    s_ticks = TicksDrawing(2);
    Frame();
    Frame();
    EXPECT_EQ(g_musicPlayPos, 1);
    Frame();
    EXPECT_EQ(g_musicState, kMusicTurnChange);
    EXPECT_FALSE(g_musicClickTrack->IsPlaying());
    Frame();
    EXPECT_EQ(g_musicState, kMusicPlayerTurn);
    EXPECT_TRUE(g_musicClickTrack->IsPlaying()) << "the click says it is the player's turn";
    // The turn is the player's once the click has ended.
    ClickAnimal(2);
    // The turn has begun but the click still sounds, so the answer is ignored and its slot stays
    // empty. The same click on the animal counts after PlayOut.
    EXPECT_EQ(g_musicAnswers[0], kMusicNoAnimal);
    ASSERT_TRUE(sound.PlayOut(*g_musicClickTrack));
    ClickAnimal(2);
    EXPECT_EQ(g_musicAnswers[0], 2);
}

// The first answer, 3, is right; the second is 2 where 1 is due. The wrong animal is still
// recorded in slot 1, and only the return to the demonstration sets the answer count back, with
// the sequence itself unchanged.
TEST_F(SilentMusicGame, WrongAnswerRepeatsTheSameSequence) {
    StartTurnWith({3, 1, 4});
    ClickAnimal(3);
    ASSERT_TRUE(RunUntilState(kMusicPlayerTurn, 100));
    ClickAnimal(2);
    EXPECT_EQ(g_musicState, kMusicWrongAnswer);
    EXPECT_EQ(g_musicAnswers[1], 2);
    ASSERT_TRUE(RunUntilState(kMusicDemonstration));
    EXPECT_EQ(SequenceNotes(), (std::vector<uint8_t>{3, 1, 4}));
    EXPECT_EQ(g_musicPlayPos, 0);
    EXPECT_EQ(g_musicAnswerCount, 0);
    EXPECT_EQ(g_musicSlide, 0);
    EXPECT_EQ(g_musicScene.spinAngle, 0.0f);
    EXPECT_EQ(WatchDemonstration(), (std::vector<uint8_t>{3, 1, 4}));
}

struct ClickCase {
    int x;
    int y;
    int animal; // -1: no answer
};

// SilentMusicGame already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class ClickBoxes : public SilentMusicGame, public ::testing::WithParamInterface<ClickCase> {};

// The sequence holds only animal 0, so a hit on box 0 starts the strip slide and a hit on another
// box is a wrong answer. A point outside the boxes must leave both the state and the answers as
// they were.
TEST_P(ClickBoxes, AnswerTheFirstBoxHoldingThePointer) {
    const ClickCase& c = GetParam();
    StartTurnWith({0});
    PressAt(c.x, c.y);
    Frame();
    EXPECT_EQ(FindAnimalAt(c.x, c.y), c.animal);
    if (c.animal < 0) {
        EXPECT_EQ(g_musicState, kMusicPlayerTurn);
        EXPECT_EQ(g_musicAnswers[0], kMusicNoAnimal);
        EXPECT_EQ(g_musicAnswerCount, 0);
    } else {
        EXPECT_EQ(g_musicAnswers[0], c.animal);
        EXPECT_EQ(g_musicState, c.animal == 0 ? kMusicStripSlide : kMusicWrongAnswer);
    }
}

// The cases come mostly in pairs on either side of an edge: x 8 misses and 9 hits, y 155 misses
// and 156 hits, y 282 hits and 283 misses. Where two boxes meet, 135 still belongs to animal 0 and
// 136 to animal 1.
INSTANTIATE_TEST_SUITE_P(
    MusicGame, ClickBoxes,
    ::testing::Values(ClickCase{135, 200, 0}, ClickCase{8, 200, -1}, ClickCase{9, 200, 0},
                      ClickCase{135, 155, -1}, ClickCase{135, 156, 0}, ClickCase{135, 282, 0},
                      ClickCase{135, 283, -1}, ClickCase{136, 200, 1}, ClickCase{261, 200, 1},
                      ClickCase{262, 200, 2}, ClickCase{387, 200, 2}, ClickCase{388, 200, 3},
                      ClickCase{639, 200, 4}, ClickCase{640, 200, -1}, ClickCase{-5, 200, -1}),
    [](const ::testing::TestParamInfo<ClickCase>& info) {
        const ClickCase& c = info.param;
        // Test names may not contain a minus sign, so x = -5 at y = 200 becomes xMinus5y200. Only
        // x is treated this way; a case with a negative y would need the same.
        return "x" + std::string(c.x < 0 ? "Minus" : "") + std::to_string(std::abs(c.x)) + "y" +
               std::to_string(c.y);
    });

// The answer count goes up with the click itself, and the slide then falls by one per frame to 0.
// The starting offset depends on the piece: 49 for the first, 47 for the second. After the last
// note the slide ends in kMusicStageCompleted instead of another turn.
TEST_F(SilentMusicGame, RightAnswerSlidesTheStripOnePiece) {
    StartTurnWith({2, 2});
    ClickAnimal(2);
    EXPECT_EQ(g_musicAnswerCount, 1);
    EXPECT_EQ(g_musicSlide, 49);
    int frames = 0;
    while (g_musicState == kMusicStripSlide && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 49);
    EXPECT_EQ(g_musicSlide, 0);
    EXPECT_EQ(g_musicState, kMusicPlayerTurn);
    ClickAnimal(2);
    EXPECT_EQ(g_musicSlide, 47);
    for (int i = 0; i < 47; ++i) {
        Frame();
    }
    EXPECT_EQ(g_musicState, kMusicStageCompleted);
}

TEST_F(SilentMusicGame, HeldButtonAnswersAgainAfterEachSlide) {
    StartTurnWith({4, 4, 4});
    // Pressed once and never released: the single press over animal 4 has to supply all three
    // answers, one after each slide.
    PressAt(560, 220);
    for (int i = 0; i < 200 && g_musicState != kMusicStageCompleted; ++i) {
        Frame();
    }
    EXPECT_EQ(g_musicState, kMusicStageCompleted);
    EXPECT_EQ(g_musicAnswerCount, 3);
}

TEST_F(SilentMusicGame, StageEndRunsTheStripBackBeforeTheNextStage) {
    StartTurnWith({1, 1, 1});
    PressAt(190, 220);
    ASSERT_TRUE(RunUntilState(kMusicStageCompleted, 300));
    Release();
    int frames = 0;
    int stillFrames = 0;
    while (g_musicState == kMusicStageCompleted && frames < 1000) {
        Frame();
        ++frames;
        // Overwritten for as long as the strip has not moved, so it ends up holding the last frame
        // in which all three answers were still in place.
        if (g_musicAnswerCount == 3 && g_musicSlide == 0) {
            stillFrames = frames;
        }
    }
    EXPECT_EQ(g_musicState, kMusicDemonstration);
    EXPECT_EQ(SequenceLength(), 4);
    // The strip stands still while its speed is below one unit a frame.
    EXPECT_GE(stillFrames, 44);
    EXPECT_LE(stillFrames, 46);
    // Three turns, accelerating, before the next stage may start.
    EXPECT_GE(frames, 232);
    EXPECT_EQ(g_musicScene.spinAngle, 0.0f);
    EXPECT_EQ(g_musicScene.spinSpeed, 0.0f);
}

// Growth is the zoom change per step: positive while swelling, negative while shrinking, 0 at
// rest. Eleven steps of 0.05 lead from 1.0 to 1.55, and 55 steps back make 0.01 each. The peak is
// a sum of floats and gets a tolerance, but the zoom must come to rest at exactly 1.0.
TEST_F(SilentMusicGame, AnimalSwellsForElevenFramesAndShrinksForFiftyFive) {
    PlayAnimal(3);
    MusicAnimal& animal = g_musicAnimals[3];
    int growing = 0;
    while (animal.growth > 0 && growing < 100) {
        UpdateAnimalPulse(3);
        ++growing;
    }
    EXPECT_EQ(growing, 11);
    EXPECT_NEAR(animal.zoom, 1.55f, 0.001f);
    int shrinking = 0;
    while (animal.growth < 0 && shrinking < 100) {
        UpdateAnimalPulse(3);
        ++shrinking;
    }
    EXPECT_EQ(shrinking, 55);
    EXPECT_EQ(animal.zoom, 1.0f);
    EXPECT_EQ(animal.growth, 0.0f);
}

TEST_F(SilentMusicGame, F4WhileAnAnimalSwellsLetsItSwellOnceMore) {
    StartTurnWith({2});
    // Putting the state back to the demonstration makes the next frame call the one note, animal
    // 2.
    g_musicState = kMusicDemonstration;
    Frame();
    ASSERT_EQ(FreshlyPlayedAnimal(), 2);
    for (int i = 0; i < 4; ++i) {
        Frame();
    }
    // Four frames at 0.05 each bring the zoom to about 1.2.
    EXPECT_GT(g_musicAnimals[2].zoom, 1.15f);
    float background = g_musicScene.backgroundAngle;
    // The next game's first note must not be the same animal, or its call would hide the rest.
    s_ticks = TicksDrawing(0);
    input.keys[kKeyF4] = true;
    Frame();
    Frame();
    input.keys[kKeyF4] = false;
    EXPECT_EQ(g_musicState, kMusicNewGame);
    EXPECT_EQ(SequenceLength(), 0);
    // F4 puts the zoom back to 1.0 but leaves the growth at 0.05, so the animal swells from the
    // start again once the key is up. With F4 held for two frames, the zoom is still 1.0 after the
    // second.
    EXPECT_EQ(g_musicAnimals[2].zoom, 1.0f);
    EXPECT_EQ(g_musicAnimals[2].growth, 0.05f);
    EXPECT_EQ(g_musicScene.backgroundAngle, background) << "the background stands while F4 is down";
    float peak = 1.0f;
    for (int i = 0; i < 30; ++i) {
        Frame();
        peak = std::max(peak, g_musicAnimals[2].zoom);
    }
    EXPECT_NEAR(peak, 1.55f, 0.001f);
    // Swelling and shrinking take 11 + 55 = 66 frames, so the 30 above and these 60 are enough to
    // reach rest.
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    EXPECT_EQ(g_musicAnimals[2].zoom, 1.0f);
    EXPECT_EQ(g_musicAnimals[2].growth, 0.0f);
}

TEST_F(SilentMusicGame, F4DuringTheSlideKeepsTheStripShifted) {
    StartTurnWith({1, 3});
    ClickAnimal(1);
    for (int i = 0; i < 4; ++i) {
        Frame();
    }
    ASSERT_EQ(g_musicState, kMusicStripSlide);
    int16_t shifted = g_musicSlide;
    // The slide began at 49 and four frames have passed. F4 clears the answers but not this
    // offset, and the frames of the new game do not move it either.
    EXPECT_EQ(shifted, 45);
    input.keys[kKeyF4] = true;
    Frame();
    input.keys[kKeyF4] = false;
    EXPECT_EQ(g_musicState, kMusicNewGame);
    EXPECT_EQ(g_musicAnswerCount, 0);
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_EQ(g_musicSlide, shifted);
}

TEST_F(SilentMusicGame, F4DuringTheSpinStopsIt) {
    StartTurnWith({0});
    // Animal 1 is wrong here, which starts the spin that F4 has to stop.
    ClickAnimal(1);
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    ASSERT_GT(g_musicScene.spinAngle, 0.0f);
    input.keys[kKeyF4] = true;
    Frame();
    input.keys[kKeyF4] = false;
    EXPECT_EQ(g_musicScene.spinAngle, 0.0f);
    EXPECT_EQ(g_musicScene.spinSpeed, 0.0f);
    EXPECT_EQ(g_musicScene.fade, 1.0f);
    Frame();
    EXPECT_EQ(g_musicState, kMusicDemonstration);
    EXPECT_EQ(SequenceLength(), 1);
}

struct LongSequenceCase {
    int notes;
    int outcome;
};

class LongSequences : public SilentMusicGame,
                      public ::testing::WithParamInterface<LongSequenceCase> {};

// The state is set by hand, so no new game draws a note over the prepared sequence. With 298 notes
// the 299th frame finds nothing left to call and passes the turn; with 299 notes that same frame
// finds the last one due, wins the game and empties the sequence.
TEST_P(LongSequences, DemonstrationEndsTheGameWhenTheLastNoteIsDue) {
    const LongSequenceCase& c = GetParam();
    g_musicSequence.fill(kMusicNoAnimal);
    for (int i = 0; i < c.notes; ++i) {
        g_musicSequence[i] = static_cast<uint8_t>(i % kMusicAnimalCount);
    }
    g_musicState = kMusicDemonstration;
    int frames = 0;
    while (g_musicState == kMusicDemonstration && frames < 400) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(g_musicState, c.outcome);
    if (c.outcome == kMusicGameWon) {
        EXPECT_EQ(frames, 299) << "298 notes are called, the 299th ends the game";
        EXPECT_EQ(SequenceLength(), 0);
        EXPECT_EQ(g_musicPlayPos, 0);
    } else {
        EXPECT_EQ(g_musicPlayPos, 298);
    }
}

INSTANTIATE_TEST_SUITE_P(MusicGame, LongSequences,
                         ::testing::Values(LongSequenceCase{298, kMusicTurnChange},
                                           LongSequenceCase{299, kMusicGameWon}),
                         [](const ::testing::TestParamInfo<LongSequenceCase>& info) {
                             return "Notes" + std::to_string(info.param.notes);
                         });

TEST_F(SilentMusicGame, WonGameFadesSpinsAndStartsAgainWithOneNote) {
    g_musicState = kMusicGameWon;
    g_musicSequence.fill(kMusicNoAnimal);
    int frames = 0;
    while (g_musicState == kMusicGameWon && frames < 400) {
        Frame();
        ++frames;
        // The fade loses 0.005 per frame, so it is 0.5 after 100 frames and stays at 0 from frame
        // 200 until the spin ends. The frame that leaves this state has already set it back to 1,
        // hence the condition.
        if (g_musicState == kMusicGameWon) {
            EXPECT_NEAR(g_musicScene.fade, std::max(0.0f, 1.0f - 0.005f * frames), 1e-3f);
        }
    }
    EXPECT_GE(frames, 232);
    EXPECT_LE(frames, 234);
    EXPECT_EQ(g_musicState, kMusicDemonstration);
    EXPECT_EQ(SequenceLength(), 1);
    EXPECT_EQ(g_musicScene.fade, 1.0f);
    EXPECT_EQ(g_musicScene.spinAngle, 0.0f);
}

TEST_F(SilentMusicGame, UnknownStatesRunTheDemonstration) {
    for (uint8_t state : {uint8_t{3}, uint8_t{4}, uint8_t{10}, uint8_t{200}}) {
        StartTurnWith({4});
        g_musicState = state;
        Frame();
        // The cast makes the message show a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(g_musicPlayPos, 1) << int(state);
        EXPECT_EQ(FreshlyPlayedAnimal(), 4) << int(state);
        // Put to rest so that the next round's check sees a new call and not the growth left over
        // from this one.
        g_musicAnimals[4].growth = 0;
    }
}

TEST_F(SilentMusicGame, EscapeClearsTheSpinAndLeaves) {
    StartTurnWith({0});
    ClickAnimal(1);
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    // Slide and fade are given values away from rest by hand, so that the checks below show Escape
    // resetting them and not merely finding them at rest.
    g_musicSlide = 20;
    g_musicScene.fade = 0.5f;
    float background = g_musicScene.backgroundAngle;
    input.keys[kKeyEscape] = true;
    // Both keys are down in the same frame, and Escape wins: the game goes to the menu instead of
    // starting over.
    input.keys[kKeyF4] = true;
    Frame();
    EXPECT_EQ(g_frameRoutine, &MainMenuFrame);
    EXPECT_EQ(g_musicScene.spinAngle, 0.0f);
    EXPECT_EQ(g_musicScene.spinSpeed, 0.0f);
    EXPECT_EQ(g_musicScene.fade, 1.0f);
    EXPECT_EQ(g_musicScene.slideSpeed, 0.0f);
    EXPECT_EQ(g_musicSlide, 0);
    EXPECT_EQ(g_musicScene.backgroundAngle, background);
    EXPECT_EQ(g_musicBackground, nullptr);
    EXPECT_EQ(g_musicCard, nullptr);
    EXPECT_EQ(g_musicClickTrack, nullptr);
    for (const MusicAnimal& animal : g_musicAnimals) {
        EXPECT_EQ(animal.track, nullptr);
    }
    // The Escape frame has already handed over to the main menu, so the test has to end that scene
    // itself.
    EndMainMenu();
}

TEST_F(SilentMusicGame, NewVisitResetsTheBoardButKeepsTheTimers) {
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    // A value set by hand, so that finding it again after the new visit proves that the start left
    // it alone.
    g_musicScene.pauseFrames = 7;
    float background = g_musicScene.backgroundAngle;
    float strip = g_musicScene.stripPhase;
    // Calm mode keeps the background at its first angle.
    EXPECT_EQ(background > 0.0f, !IsCalmRun());
    EndMusicGame();
    // The second call is deliberate: ending a game that has already ended must change nothing that
    // the next start relies on.
    EndMusicGame();
    StartMusicGame();
    EXPECT_EQ(g_musicState, kMusicNewGame);
    EXPECT_EQ(SequenceLength(), 0);
    EXPECT_EQ(g_musicScene.backgroundAngle, background);
    EXPECT_EQ(g_musicScene.stripPhase, strip);
    EXPECT_EQ(g_musicScene.pauseFrames, 7);
}

// One right answer out of two takes the frames through the 49-frame slide and then 11 more of the
// player's turn, so both states are drawn without pictures.
TEST_F(SilentMusicGame, FrameRunsWithEveryPictureMissing) {
    g_musicBackground.reset();
    g_musicAnimalsPicture.reset();
    g_musicPieces.reset();
    g_musicArrow.reset();
    g_musicLogo.reset();
    g_musicCard.reset();
    StartTurnWith({0, 1});
    ClickAnimal(0);
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    EXPECT_EQ(g_musicState, kMusicPlayerTurn);
}

} // namespace
