// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The slide game with its real sounds and music, linked from the data folder.
#include "tests/scenes/slide/SlideTestFixture.h"

#include "audio/KAudioTrack.h"
#include "tests/scenes/HandMixedSound.h"

#include <SDL.h>

namespace {

class SlideSoundTest : public SlideGameTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SlideGameTest::SetUp());
        ASSERT_TRUE(data.LinkRealSounds()) << "the slide game's sounds are not in the data folder";
    }
};

// The sounds mixed by hand: each plays until the test has played it out.
class SlideHandMixedSoundTest : public SlideSoundTest {
  protected:
    KHandMixedSound sound;
};

TEST_F(SlideHandMixedSoundTest, SlideSelectionAndWinEachPlayTheirSound) {
    Start(3);
    KeepUnsolved(2);
    EXPECT_FALSE(g_slideSound->IsPlaying());
    Press(kKeyRight);
    Frame();
    EXPECT_TRUE(g_slideSound->IsPlaying());
    ReleaseAll();
    EXPECT_FALSE(g_slideBeepSound->IsPlaying());
    Press(kKeyDown);
    Frame();
    EXPECT_TRUE(g_slideBeepSound->IsPlaying());
    ReleaseAll();
    Frame(kSlideFrames);
    EXPECT_FALSE(g_slideWonSound->IsPlaying());
    Solve();
    Frame();
    ASSERT_TRUE(g_slideGame.won);
    EXPECT_TRUE(g_slideWonSound->IsPlaying());
}

// Asking whether the target is whole plays nothing: the win's sound comes with the win.
TEST_F(SlideHandMixedSoundTest, TheWinQueryPlaysNoSound) {
    Start(3);
    Solve();
    EXPECT_TRUE(IsSlideTargetDone());
    EXPECT_FALSE(g_slideWonSound->IsPlaying());
    EXPECT_FALSE(g_slideGame.won);
}

// The music streams in real time from its own thread, on the machine's sound device.
TEST_F(SlideSoundTest, MusicPlaysOnlyWhileEnabled) {
    {
        KAudioTrack probe;
        if (g_soundDevice == nullptr) {
            GTEST_SKIP() << "no sound device on this machine";
        }
    }
    g_musicEnabled = 0;
    Start(1);
    ASSERT_TRUE(g_musicTrack != nullptr);
    SDL_Delay(200);
    EXPECT_FALSE(g_musicTrack->IsPlaying());
    EndSlideGame();
    EXPECT_EQ(g_musicTrack, nullptr);
    g_musicEnabled = 1;
    Start(1);
    ASSERT_TRUE(g_musicTrack != nullptr);
    bool playing = false;
    for (int i = 0; i < 400 && !playing; ++i) {
        playing = g_musicTrack->IsPlaying();
        SDL_Delay(5);
    }
    EXPECT_TRUE(playing);
    EndSlideGame();
    EXPECT_EQ(g_musicTrack, nullptr);
}

} // namespace
