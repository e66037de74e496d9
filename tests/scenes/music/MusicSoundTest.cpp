// The music game with its real sounds, which play and end in real time on the audio driver:
// answers wait for every call to end, and the demonstration pauses after each call.
#include "tests/scenes/music/MusicTestFixture.h"

#include "platform/Paths.h"
#include "shell/Scene.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Waits, without running frames, until the track is silent; false if it never is.
bool WaitUntilSilent(KAudioTrack& track) {
    for (int i = 0; i < 2000 && track.IsPlaying(); ++i) {
        std::this_thread::sleep_for(5ms);
    }
    return !track.IsPlaying();
}

bool WaitUntilPlaying(KAudioTrack& track) {
    // Generous: a loaded machine may take a while to start the feeding thread.
    for (int i = 0; i < 2000 && !track.IsPlaying(); ++i) {
        std::this_thread::sleep_for(5ms);
    }
    return track.IsPlaying();
}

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
    if (!track.IsPlaying()) {
        GTEST_SKIP() << "this sound does not play here";
    }
    PressAt(135, 200);
    // Only the state step, without the drawing, so that even the short click still sounds.
    RunMusicStateStep();
    if (!track.IsPlaying()) {
        GTEST_SKIP() << "the sound ended before the answer was looked at";
    }
    EXPECT_EQ(g_musicState, kMusicPlayerTurn);
    EXPECT_EQ(g_musicAnswers[0], kMusicNoAnimal);
    ASSERT_TRUE(WaitUntilSilent(track));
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
    if (!g_musicWrongTrack->IsPlaying()) {
        GTEST_SKIP() << "the wrong sound does not play here";
    }
    EXPECT_FALSE(g_musicAnimals[1].track->IsPlaying());
}

TEST_F(MusicGameTest, DemonstrationPausesFiftyFramesAfterEachCall) {
    StartTurnWith({1, 3});
    g_musicState = kMusicDemonstration;
    Frame();
    EXPECT_EQ(g_musicPlayPos, 1);
    KAudioTrack& call = *g_musicAnimals[1].track;
    if (!call.IsPlaying()) {
        GTEST_SKIP() << "the animal calls do not play here";
    }
    int soundingFrames = 0;
    while (call.IsPlaying() && soundingFrames < 2000) {
        Frame();
        ++soundingFrames;
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_FALSE(call.IsPlaying());
    EXPECT_EQ(g_musicPlayPos, 1);
    // The last sounding frame may already have seen the call end and counted once.
    int32_t pause = g_musicScene.pauseFrames;
    EXPECT_GE(pause, 49);
    EXPECT_LE(pause, 50);
    for (int i = 0; i < pause; ++i) {
        Frame();
        EXPECT_EQ(g_musicPlayPos, 1);
    }
    EXPECT_EQ(g_musicScene.pauseFrames, 0);
    Frame();
    EXPECT_EQ(g_musicPlayPos, 2);
    EXPECT_EQ(FreshlyPlayedAnimal(), 3);
}

TEST_F(MusicGameTest, MusicPlaysOnlyWhenEnabled) {
    if (!std::filesystem::exists(MakeDataPath("data\\audio\\ingame01.ogg"))) {
        GTEST_SKIP() << "no game music in the data folder";
    }
    ASSERT_TRUE(g_musicTrack != nullptr);
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(g_musicTrack->IsPlaying());
    EndMusicGame();
    EXPECT_EQ(g_musicTrack, nullptr);
    g_musicEnabled = 1;
    StartMusicGame();
    ASSERT_TRUE(g_musicTrack != nullptr);
    EXPECT_TRUE(WaitUntilPlaying(*g_musicTrack));
    EndMusicGame();
    EXPECT_EQ(g_musicTrack, nullptr);
}

} // namespace
