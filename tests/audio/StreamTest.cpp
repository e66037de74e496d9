// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Streamed music: the feeding thread, the ring's refills, loop and end handling, and the
// thread hand-shakes. The test runs the mixer itself at about the device's pace, so the
// ring plays exactly as it would on a sound card.
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

constexpr uint32_t kStep = 1024;       // frames mixed at a time, as the device callback does
constexpr uint32_t kRingFrames = 8192; // 32768 bytes of 44100 Hz stereo

class StreamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallRecorders();
        mixer = InstallManualDevice();
        // A sanitizer starts a helper thread with the first thread created; have it running
        // before any thread is counted.
        std::thread([] {}).join();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    void TearDown() override { CloseSoundOutput(); }

    // Plays steps of the mixer, pausing between them as a device would (longer pauses only
    // give the feeding thread more time).
    std::vector<int16_t> PlayFor(uint32_t steps, int pauseMs = 30) {
        std::vector<int16_t> heard;
        for (uint32_t i = 0; i < steps; ++i) {
            std::vector<int16_t> out = MixFrames(*mixer, kStep);
            heard.insert(heard.end(), out.begin(), out.end());
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        }
        return heard;
    }

    std::shared_ptr<KSoundMixer> mixer;
};

float FullGain() {
    return VolumeToGain(-g_volumeAttenuation[99]);
}

// Whether the heard frames from `first` on match the expected PCM scaled by gain, within the
// rounding of the mixer.
::testing::AssertionResult Matches(const std::vector<int16_t>& heard, size_t first,
                                   const std::vector<int16_t>& expected, float gain) {
    for (size_t i = 0; i < expected.size(); ++i) {
        long want = std::lround(expected[i] * gain);
        if (first + i >= heard.size() || std::abs(heard[first + i] - want) > 1) {
            return ::testing::AssertionFailure()
                   << "sample " << i << ": heard "
                   << (first + i < heard.size() ? heard[first + i] : -99999) << ", expected "
                   << want;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(StreamTest, PlaysTheMusicFromItsBeginningAfterOnePassOfTheRing) {
    std::string path = MakeToneOgg("music.ogg", 44100, 2, 44100);
    ASSERT_FALSE(path.empty());
    std::vector<int16_t> pcm = DecodeOggPlain(path);
    KAudioTrack track;
    ASSERT_TRUE(track.LoadStream(path.c_str()));
    EXPECT_FALSE(track.IsPlaying()) << "no thread before PlayStream";
    track.PlayStream(true);
    track.SetVolume(100);
    EXPECT_EQ(KAudioTrackProbe::Buffer(track)->GetVolume(), -200);
    EXPECT_TRUE(track.IsPlaying());
    EXPECT_TRUE(KAudioTrackProbe::ThreadRunning(track));
    std::vector<int16_t> heard = PlayFor(40, 60);
    // The ring's first pass is the silence LoadStream left in it.
    for (size_t i = 0; i < kRingFrames * 2; ++i) {
        ASSERT_EQ(heard[i], 0) << i;
    }
    std::vector<int16_t> start(pcm.begin(), pcm.begin() + 30 * kStep * 2);
    EXPECT_TRUE(Matches(heard, kRingFrames * 2, start, FullGain()));
}

TEST_F(StreamTest, StreamShorterThanAHalfLoopsWithSilenceAfterIt) {
    std::string path = MakeToneOgg("short.ogg", 1000, 2, 44100);
    ASSERT_FALSE(path.empty());
    std::vector<int16_t> pcm = DecodeOggPlain(path);
    ASSERT_EQ(pcm.size(), 2000u);
    KAudioTrack track;
    ASSERT_TRUE(track.LoadStream(path.c_str()));
    track.SetVolume(100);
    track.PlayStream(true);
    std::vector<int16_t> heard = PlayFor(40);
    // From the second pass on every half holds the whole piece, then silence.
    std::vector<int16_t> half(pcm);
    half.resize(4096 * 2, 0);
    for (size_t at = kRingFrames * 2; at + half.size() <= heard.size(); at += half.size()) {
        ASSERT_TRUE(Matches(heard, at, half, FullGain())) << "half starting at frame " << at / 2;
    }
    EXPECT_TRUE(track.IsPlaying());
    EXPECT_FALSE(KAudioTrackProbe::EndReached(track));
}

TEST_F(StreamTest, StreamWithoutLoopEndsAndFallsSilent) {
    std::string path = MakeToneOgg("six.ogg", 6000, 2, 44100);
    ASSERT_FALSE(path.empty());
    KAudioTrack track;
    ASSERT_TRUE(track.LoadStream(path.c_str()));
    track.PlayStream(false);
    // The end is reached once the feeding thread has run, which a loaded machine may delay.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (track.IsPlaying() && std::chrono::steady_clock::now() < limit) {
        PlayFor(1);
    }
    EXPECT_FALSE(track.IsPlaying()) << "waited 60 s of mixing for the music to end";
    EXPECT_TRUE(KAudioTrackProbe::EndReached(track));
    EXPECT_TRUE(KAudioTrackProbe::ThreadRunning(track)) << "the thread idles until stopped";
    for (int16_t s : PlayFor(10, 5)) {
        ASSERT_EQ(s, 0);
    }
    // PlayStream starts the ended music again from its beginning.
    track.PlayStream(false);
    EXPECT_TRUE(track.IsPlaying());
    EXPECT_FALSE(KAudioTrackProbe::EndReached(track));
}

TEST_F(StreamTest, MusicVolumeChangeReachesAPlayingStream) {
    std::string path = MakeToneOgg("music.ogg", 44100, 2, 44100);
    KAudioTrack track;
    ASSERT_TRUE(track.LoadStream(path.c_str()));
    track.PlayStream(true);
    track.SetVolume(100);
    EXPECT_EQ(KAudioTrackProbe::Buffer(track)->GetVolume(), -200);
    g_musicVolume = 50;
    int32_t seen = 0;
    for (int i = 0; i < 100 && (seen = KAudioTrackProbe::Buffer(track)->GetVolume()) == -200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    g_musicVolume = 100;
    EXPECT_EQ(seen, -g_volumeAttenuation[50]);
}

TEST_F(StreamTest, PlayStreamTwiceRunsOneFreshThread) {
    std::string path = MakeToneOgg("music.ogg", 44100, 2, 44100);
    KAudioTrack track;
    ASSERT_TRUE(track.LoadStream(path.c_str()));
    int before = CountThreads();
    track.PlayStream(true);
    PlayFor(12);
    track.PlayStream(true);
    EXPECT_EQ(CountThreadsSettled(before + 1), before + 1) << "the old thread ended";
    EXPECT_TRUE(track.IsPlaying());
    EXPECT_EQ(KAudioTrackProbe::Buffer(track)->GetCurrentPosition(), 0u);
}

TEST_F(StreamTest, LoadStreamOnAPlayingTrackStopsTheOldThread) {
    std::string first = MakeToneOgg("music.ogg", 44100, 2, 44100);
    std::string second = MakeToneOgg("mono.ogg", 22050, 1, 22050);
    KAudioTrack track;
    ASSERT_TRUE(track.LoadStream(first.c_str()));
    int before = CountThreads();
    track.PlayStream(true);
    PlayFor(20);
    ASSERT_EQ(CountThreads(), before + 1);
    ASSERT_TRUE(track.LoadStream(second.c_str()));
    EXPECT_EQ(CountThreadsSettled(before), before);
    EXPECT_FALSE(KAudioTrackProbe::ThreadRunning(track));
    EXPECT_FALSE(track.IsPlaying());
    for (int16_t s : MixFrames(*mixer, 4096)) {
        ASSERT_EQ(s, 0) << "the old music stops at once";
    }
    EXPECT_EQ(KAudioTrackProbe::Buffer(track)->Format().channels, 1);
    // And a sample loaded over a playing stream ends its thread too.
    track.PlayStream(true);
    EXPECT_EQ(CountThreads(), before + 1);
    std::string sample = MakeToneOgg("tone1.ogg", 11025, 1, 22050);
    ASSERT_TRUE(track.LoadSample(sample.c_str(), 100, false));
    EXPECT_EQ(CountThreadsSettled(before), before);
}

TEST_F(StreamTest, DeletingAPlayingTrackEndsItsThread) {
    std::string path = MakeToneOgg("music.ogg", 44100, 2, 44100);
    auto track = std::make_unique<KAudioTrack>();
    ASSERT_TRUE(track->LoadStream(path.c_str()));
    int before = CountThreads();
    track->PlayStream(true);
    EXPECT_EQ(CountThreads(), before + 1);
    // The mixer keeps running meanwhile, as the device would.
    std::atomic<bool> playing{true};
    std::thread device([&] {
        while (playing) {
            MixFrames(*mixer, kStep);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    track.reset();
    EXPECT_EQ(CountThreadsSettled(before + 1), before + 1)
        << "only the test's own mixing thread is left";
    playing = false;
    device.join();
    EXPECT_EQ(CountThreadsSettled(before), before);
}

} // namespace

// The decode step of LoadSample runs on a thread beside the main one, so it may touch no
// track another thread uses: a track holding a stream, a sample or a decoded sound not yet
// adopted is refused and left exactly as it was.
TEST_F(StreamTest, DecodeSampleTakesOnlyATrackThatHoldsNothing) {
    const std::string music = MakeToneOgg("music.ogg", 44100, 2, 44100);
    const std::string tone = MakeToneOgg("tone1.ogg", 11025, 1, 22050);
    ASSERT_FALSE(music.empty());
    ASSERT_FALSE(tone.empty());

    KAudioTrack stream;
    ASSERT_TRUE(stream.LoadStream(music.c_str()));
    stream.PlayStream(true);
    KSoundBuffer* ring = KAudioTrackProbe::Buffer(stream);
    EXPECT_FALSE(stream.DecodeSample(tone.c_str(), 100, false));
    EXPECT_TRUE(KAudioTrackProbe::ThreadRunning(stream)) << "the feeding thread was stopped";
    EXPECT_TRUE(stream.IsPlaying());
    EXPECT_EQ(KAudioTrackProbe::Buffer(stream), ring);
    EXPECT_TRUE(KAudioTrackProbe::HoldsFile(stream));

    KAudioTrack sample;
    ASSERT_TRUE(sample.LoadSample(tone.c_str(), 100, false));
    KSoundBuffer* held = KAudioTrackProbe::Buffer(sample);
    const std::vector<uint8_t> bytes = BufferBytes(held);
    EXPECT_FALSE(sample.DecodeSample(music.c_str(), 50, false));
    EXPECT_EQ(KAudioTrackProbe::Buffer(sample), held);
    EXPECT_EQ(BufferBytes(held), bytes);
    EXPECT_EQ(KAudioTrackProbe::Volume(sample), 100);

    KAudioTrack fresh;
    EXPECT_TRUE(fresh.DecodeSample(tone.c_str(), 60, false));
    EXPECT_FALSE(fresh.DecodeSample(music.c_str(), 60, false)) << "decoded, not yet adopted";
    ASSERT_TRUE(fresh.AdoptDecodedSample());
    EXPECT_EQ(BufferBytes(KAudioTrackProbe::Buffer(fresh)), bytes) << "the first sound is kept";
    EXPECT_FALSE(fresh.DecodeSample(tone.c_str(), 60, false));
}
