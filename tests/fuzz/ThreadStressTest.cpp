// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Playing music started, stopped, restarted and reloaded a thousand times over, as scene
// changes and reloads do, with SDL's dummy driver pulling the ring at the pace of a sound
// card. No feeding thread may outlive its stop, no stop may hang, and under ThreadSanitizer
// no access may race.
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

constexpr int kCycles = 1000;
constexpr int kPlayEvery = 100;
constexpr int kSceneChangeEvery = 60;

// The threads of this process once a thread just joined has left the kernel's list too: a
// join returns while the kernel may still list the ending thread for a moment, so the count
// is given time (a loaded machine may take long) to come down to the expected one.
int SettledThreadCount(int expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int count = CountThreads();
    while (count > expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        count = CountThreads();
    }
    return count;
}

class StreamThreadStressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallRecorders();
        music = MakeToneOgg("stress-music.ogg", 22050, 2, 44100);
        shortMusic = MakeToneOgg("stress-short.ogg", 3000, 1, 22050);
        click = MakeToneOgg("stress-click.ogg", 2000, 1, 22050);
        ASSERT_FALSE(music.empty() || shortMusic.empty() || click.empty());
        // A sanitizer starts a helper thread with the first thread created, and the first
        // device may leave the audio system's own threads behind: have them all running
        // before any thread is counted. The count is taken without a device.
        std::thread([] {}).join();
        CloseSoundOutput();
        {
            KAudioTrack warmUp;
            warmUp.LoadStream(music.c_str());
            warmUp.PlayStream(true);
        }
        CloseSoundOutput();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        baseline = CountThreads();
    }
    void TearDown() override {
        g_musicVolume = 100;
        CloseSoundOutput();
    }

    // Lets the music play until its feeding thread has decoded into the ring (the device and
    // the feeder may both be starved a long time on a loaded machine).
    static bool FeedsTheRing(KAudioTrack& track) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            for (uint8_t byte : BufferBytes(KAudioTrackProbe::Buffer(track))) {
                if (byte != 0) {
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::string music;
    std::string shortMusic;
    std::string click;
    int baseline = 0;
};

TEST_F(StreamThreadStressTest, StartStopAndReloadOfPlayingMusic) {
    std::unique_ptr<KAudioTrack> track;
    // The scene's own sounds come and go with the scenes; the device stays open across them,
    // and is closed now and then as at the program's end, to be opened again by the next
    // track.
    std::unique_ptr<KAudioTrack> sounds;
    for (int i = 0; i < kCycles; ++i) {
        SCOPED_TRACE(i);
        switch (i % 6) {
        case 0: // the old music goes and new music starts
            track.reset();
            if (i % kSceneChangeEvery == 0) {
                sounds.reset();
                CloseSoundOutput();
                ASSERT_EQ(SettledThreadCount(baseline), baseline) << "a thread outlived its track";
                sounds = std::make_unique<KAudioTrack>();
                ASSERT_NE(g_soundDevice, nullptr) << "no dummy audio device";
            }
            ASSERT_EQ(SettledThreadCount(baseline + 1), baseline + 1)
                << "a feeding thread outlived its track";
            track = std::make_unique<KAudioTrack>();
            ASSERT_TRUE(track->LoadStream(music.c_str()));
            track->PlayStream(true);
            break;
        case 1: // other music loaded over the playing one
            ASSERT_TRUE(track->LoadStream(i % 4 == 1 ? shortMusic.c_str() : music.c_str()));
            ASSERT_EQ(SettledThreadCount(baseline + 1), baseline + 1)
                << "the old feeding thread still runs";
            track->PlayStream(true);
            break;
        case 2: // a restart with a fresh thread
            track->PlayStream(i % 4 == 2);
            break;
        case 3: // a sample loaded over the playing stream, then music again
            ASSERT_TRUE(track->LoadSample(click.c_str(), 50, false));
            ASSERT_FALSE(KAudioTrackProbe::ThreadRunning(*track));
            track->Play();
            ASSERT_TRUE(track->LoadStream(music.c_str()));
            track->PlayStream(false);
            break;
        case 4: // volume changes from this side, read by the feeding thread
            track->SetVolume(i % 101);
            g_musicVolume = i % 8 == 0 ? 50 : 100;
            track->IsPlaying();
            break;
        default: { // a sound of the scene comes and goes beside the music
            KAudioTrack sound;
            ASSERT_TRUE(sound.LoadSample(click.c_str(), 80, false));
            sound.Play();
            break;
        }
        }
        ASSERT_LE(SettledThreadCount(baseline + 2), baseline + 2)
            << "more than the device and one feeding thread";
        if (i % kPlayEvery == kPlayEvery - 1) {
            // From a silent ring, so that only a refill can make it sound.
            ASSERT_TRUE(track->LoadStream(music.c_str()));
            track->PlayStream(true);
            ASSERT_TRUE(FeedsTheRing(*track)) << "the feeding thread never refilled the ring";
        }
    }
    track.reset();
    sounds.reset();
    EXPECT_EQ(SettledThreadCount(baseline + 1), baseline + 1)
        << "every feeding thread ended; the device plays on";
    CloseSoundOutput();
    EXPECT_EQ(SettledThreadCount(baseline), baseline) << "the device thread ended";
}

} // namespace
