// The slide game with its real sounds and music, copied from the data folder.
#include "tests/scenes/slide/SlideTestFixture.h"

#include "audio/KAudioTrack.h"
#include "platform/Paths.h"

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

bool WaitUntilPlaying(KAudioTrack& track) {
    for (int i = 0; i < 400 && !track.IsPlaying(); ++i) {
        std::this_thread::sleep_for(5ms);
    }
    return track.IsPlaying();
}

class SlideSoundTest : public SlideGameTest {
  protected:
    void SetUp() override {
        SlideGameTest::SetUp();
        if (!data.LinkRealSounds()) {
            GTEST_SKIP() << "the slide game's sounds are not in the data folder";
        }
        KAudioTrack probe;
        probe.LoadSample(MakeDataPath("data\\audio\\slide.ogg"), 100, false);
        probe.Play();
        if (!probe.IsPlaying()) {
            GTEST_SKIP() << "no sound device plays here";
        }
    }
};

TEST_F(SlideSoundTest, MusicPlaysOnlyWhileEnabled) {
    g_musicEnabled = 0;
    Start(1);
    ASSERT_TRUE(g_musicTrack != nullptr);
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(g_musicTrack->IsPlaying());
    EndSlideGame();
    EXPECT_EQ(g_musicTrack, nullptr);
    g_musicEnabled = 1;
    Start(1);
    ASSERT_TRUE(g_musicTrack != nullptr);
    EXPECT_TRUE(WaitUntilPlaying(*g_musicTrack));
    EndSlideGame();
    EXPECT_EQ(g_musicTrack, nullptr);
}

TEST_F(SlideSoundTest, SlideSelectionAndWinEachPlayTheirSound) {
    Start(3);
    KeepUnsolved(2);
    EXPECT_FALSE(g_slideSound->IsPlaying());
    Press(kKeyRight);
    Frame(1);
    EXPECT_TRUE(g_slideSound->IsPlaying());
    ReleaseAll();
    EXPECT_FALSE(g_slideBeepSound->IsPlaying());
    Press(kKeyDown);
    Frame(1);
    EXPECT_TRUE(g_slideBeepSound->IsPlaying());
    ReleaseAll();
    Frame(kSlideFrames);
    EXPECT_FALSE(g_slideWonSound->IsPlaying());
    Solve();
    Frame(1);
    ASSERT_TRUE(g_slideGame.won);
    EXPECT_TRUE(g_slideWonSound->IsPlaying());
}

} // namespace
