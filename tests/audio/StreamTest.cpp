// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Streamed music: the feeding thread, the ring's refills, loop and end handling, and the
// thread hand-shakes. The test runs the mixer itself, as the device's callback would, and
// plays each half of the ring only once the feeding thread has refilled it: the ring plays as
// it would on a sound card whose thread is always in time, however busy the machine.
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
constexpr uint32_t kHalfFrames = kRingFrames / 2;
// Far beyond any refill's time; only a feeding thread that never refills reaches it.
constexpr std::chrono::seconds kRefillLimit{60};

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

    // Plays the stream from its beginning; PlayFor counts the ring's halves from here.
    void Start(KAudioTrack& track, bool loop) {
        track.PlayStream(loop);
        played = 0;
        refillsStalled = false;
        refillsAtStart = KAudioTrackProbe::Refills(track);
    }

    // Plays steps of the mixer, each as the device's callback would.
    std::vector<int16_t> PlayFor(KAudioTrack& track, uint32_t steps) {
        std::vector<int16_t> heard;
        for (uint32_t i = 0; i < steps; ++i) {
            WaitForRefills(track);
            std::vector<int16_t> out = MixFrames(*mixer, kStep);
            heard.insert(heard.end(), out.begin(), out.end());
            played += kStep;
        }
        return heard;
    }

    // Each time the cursor passes the end of a half, the feeding thread is asked to refill
    // that half, and the next step waits until it has, as a device whose thread keeps up
    // would play (a thread that fell two halves behind would fill them in the wrong order). A
    // stream that has ended, and stopped its ring, asks for nothing more. After one wait in vain
    // the rest of the stream is played without waiting.
    void WaitForRefills(KAudioTrack& track) {
        if (refillsStalled) {
            return;
        }
        const uint64_t asked = played / kHalfFrames;
        const auto limit = std::chrono::steady_clock::now() + kRefillLimit;
        while (KAudioTrackProbe::Refills(track) - refillsAtStart < asked && track.IsPlaying()) {
            if (std::chrono::steady_clock::now() > limit) {
                ADD_FAILURE() << "waited " << kRefillLimit.count() << " s for refill " << asked
                              << " of the ring's halves; "
                              << KAudioTrackProbe::Refills(track) - refillsAtStart << " done";
                refillsStalled = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::shared_ptr<KSoundMixer> mixer;
    uint64_t played = 0; // frames mixed since Start
    uint32_t refillsAtStart = 0;
    bool refillsStalled = false;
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
    Start(track, true);
    track.SetVolume(100);
    EXPECT_EQ(KAudioTrackProbe::Buffer(track)->GetVolume(), -200);
    EXPECT_TRUE(track.IsPlaying());
    EXPECT_TRUE(KAudioTrackProbe::ThreadRunning(track));
    std::vector<int16_t> heard = PlayFor(track, 40);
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
    Start(track, true);
    std::vector<int16_t> heard = PlayFor(track, 40);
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
    Start(track, false);
    // The end is reached once the feeding thread has refilled the ring past it.
    const auto limit = std::chrono::steady_clock::now() + kRefillLimit;
    while (track.IsPlaying() && std::chrono::steady_clock::now() < limit) {
        PlayFor(track, 1);
    }
    EXPECT_FALSE(track.IsPlaying()) << "waited 60 s of mixing for the music to end";
    EXPECT_TRUE(KAudioTrackProbe::EndReached(track));
    EXPECT_TRUE(KAudioTrackProbe::ThreadRunning(track)) << "the thread idles until stopped";
    for (int16_t s : PlayFor(track, 10)) {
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
    // The feeding thread looks at the volume between its waits for the ring.
    int32_t seen = 0;
    const auto limit = std::chrono::steady_clock::now() + kRefillLimit;
    while ((seen = KAudioTrackProbe::Buffer(track)->GetVolume()) == -200 &&
           std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    g_musicVolume = 100;
    EXPECT_EQ(seen, -g_volumeAttenuation[50])
        << "waited 60 s for the new volume to reach the stream";
}

TEST_F(StreamTest, PlayStreamTwiceRunsOneFreshThread) {
    std::string path = MakeToneOgg("music.ogg", 44100, 2, 44100);
    KAudioTrack track;
    ASSERT_TRUE(track.LoadStream(path.c_str()));
    int before = CountThreads();
    Start(track, true);
    PlayFor(track, 12);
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
    Start(track, true);
    PlayFor(track, 20);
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
