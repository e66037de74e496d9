// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The music game with its real sounds, mixed by hand: a call plays until the test has played
// it out, so answers wait for every call to end and the demonstration pauses after each call,
// however fast or slow the machine.
#include "tests/scenes/music/MusicTestFixture.h"

#include "audio/KAudioTrack.h"
#include "shell/Scene.h"

#include <SDL.h>

namespace {

enum class Blocker { Animal, Click, Wrong };

KAudioTrack& TrackOf(Blocker blocker) {
    switch (blocker) {
    case Blocker::Animal:
        return *g_musicAnimals[3].track;
    case Blocker::Click:
        return *g_musicClickTrack;
    case Blocker::Wrong:
        break;
    }
    return *g_musicWrongTrack;
}

class AnswerWhileSounding : public MusicGameTest, public ::testing::WithParamInterface<Blocker> {};

TEST_P(AnswerWhileSounding, IsIgnoredUntilTheSoundEnds) {
    KAudioTrack& track = TrackOf(GetParam());
    StartTurnWith({0});
    track.Play();
    ASSERT_TRUE(track.IsPlaying()) << "the scene's sound did not load";
    PressAt(135, 200);
    Frame(3);
    EXPECT_EQ(g_musicState, kMusicPlayerTurn);
    EXPECT_EQ(g_musicAnswers[0], kMusicNoAnimal);
    ASSERT_TRUE(sound.PlayOut(track));
    Frame();
    EXPECT_EQ(g_musicAnswers[0], 0);
    EXPECT_EQ(g_musicState, kMusicStripSlide);
}

std::string BlockerName(const ::testing::TestParamInfo<Blocker>& info) {
    switch (info.param) {
    case Blocker::Animal:
        return "AnimalCall";
    case Blocker::Click:
        return "Click";
    case Blocker::Wrong:
        break;
    }
    return "Wrong";
}

INSTANTIATE_TEST_SUITE_P(MusicGame, AnswerWhileSounding,
                         ::testing::Values(Blocker::Animal, Blocker::Click, Blocker::Wrong),
                         BlockerName);

TEST_F(MusicGameTest, WrongAnswerCutsTheCallOffAndSoundsWrong) {
    StartTurnWith({0});
    ClickAnimal(1);
    EXPECT_EQ(g_musicState, kMusicWrongAnswer);
    EXPECT_EQ(FreshlyPlayedAnimal(), 1) << "the clicked animal is called";
    EXPECT_FALSE(g_musicAnimals[1].track->IsPlaying()) << "and its call cut off at once";
    EXPECT_TRUE(g_musicWrongTrack->IsPlaying());
}

TEST_F(MusicGameTest, DemonstrationPausesFiftyFramesAfterEachCall) {
    StartTurnWith({1, 3});
    g_musicState = kMusicDemonstration;
    Frame();
    EXPECT_EQ(g_musicPlayPos, 1);
    KAudioTrack& call = *g_musicAnimals[1].track;
    ASSERT_TRUE(call.IsPlaying());
    // A frame and a little sound at a time until the call has ended.
    int soundingFrames = 0;
    while (call.IsPlaying() && soundingFrames < 2000) {
        Frame();
        ++soundingFrames;
        sound.Mix(1024);
    }
    ASSERT_FALSE(call.IsPlaying());
    EXPECT_EQ(g_musicPlayPos, 1);
    EXPECT_EQ(g_musicScene.pauseFrames, 50);
    for (int i = 0; i < 50; ++i) {
        Frame();
        EXPECT_EQ(g_musicPlayPos, 1);
    }
    EXPECT_EQ(g_musicScene.pauseFrames, 0);
    Frame();
    EXPECT_EQ(g_musicPlayPos, 2);
    EXPECT_EQ(FreshlyPlayedAnimal(), 3);
}

// The music streams in real time from its own thread, on the machine's sound device.
TEST_F(MusicGameTest, MusicPlaysOnlyWhenEnabled) {
    ASSERT_TRUE(g_musicTrack != nullptr);
    SDL_Delay(200);
    EXPECT_FALSE(g_musicTrack->IsPlaying());
    EndMusicGame();
    EXPECT_EQ(g_musicTrack, nullptr);
    sound.Close();
    {
        KAudioTrack probe;
        if (g_soundDevice == nullptr) {
            GTEST_SKIP() << "no sound device on this machine";
        }
    }
    g_musicEnabled = 1;
    StartMusicGame();
    ASSERT_TRUE(g_musicTrack != nullptr);
    bool playing = false;
    // Generous: a loaded machine may take a while to start the feeding thread.
    for (int i = 0; i < 2000 && !playing; ++i) {
        playing = g_musicTrack->IsPlaying();
        SDL_Delay(5);
    }
    EXPECT_TRUE(playing);
    EndMusicGame();
    EXPECT_EQ(g_musicTrack, nullptr);
}

} // namespace
