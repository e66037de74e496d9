// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What is heard: the real SDL device on its disk driver, which writes everything it plays
// to a raw file of 44100 Hz stereo signed 16-bit frames, through the master stage, whose
// fixed gain is all it adds to sounds as quiet as these.
#include "tests/audio/AudioTestSupport.h"

#include "audio/MasterStage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

class CaptureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        capture = TempAudioPath(::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                std::string(".raw"));
        // The capture needs a device of its own, opened on the disk driver.
        CloseSoundOutput();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    }
    void TearDown() override {
        CloseSoundOutput();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    // The captured samples. The device is closed first (no track may be alive), so that the
    // file is whole.
    std::vector<int16_t> Heard() {
        CloseSoundOutput();
        return HeardSoFar();
    }

    // What the device has written so far, while it plays.
    std::vector<int16_t> HeardSoFar() const {
        std::vector<int16_t> samples;
        FILE* f = std::fopen(capture.c_str(), "rb");
        if (f == nullptr) {
            return samples;
        }
        int16_t block[4096];
        size_t got;
        while ((got = std::fread(block, sizeof(int16_t), 4096, f)) > 0) {
            samples.insert(samples.end(), block, block + got);
        }
        std::fclose(f);
        return samples;
    }

    std::string capture;
};

size_t FirstSounding(const std::vector<int16_t>& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == 0) {
        ++i;
    }
    return i;
}

// The device plays in real time only when the machine lets it: a loaded machine starves its
// thread, so a test waits for what it needs to have been played, never for a fixed time.
constexpr auto kPlayLimit = std::chrono::seconds(60);

template <typename Done>::testing::AssertionResult WaitFor(Done done, const char* what) {
    const auto limit = std::chrono::steady_clock::now() + kPlayLimit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) {
            return ::testing::AssertionFailure()
                   << "waited " << kPlayLimit.count() << " s for " << what;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ::testing::AssertionSuccess();
}

constexpr size_t kSamplesPerMs = 44100 * 2 / 1000;

const float kMasterGain = std::pow(10.0f, kMasterGainDb / 20.0f);

double Rms(const int16_t* s, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        sum += double(s[i]) * s[i];
    }
    return n > 0 ? std::sqrt(sum / n) : 0.0;
}

TEST_F(CaptureTest, PlayedSampleIsHeardAtItsVolume) {
    std::vector<int16_t> pcm = SineWave(8820, 2, 44100, 441, 10000);
    std::string path = TempAudioPath("capture.wav");
    ASSERT_TRUE(WriteBytes(path, WavBytes(2, 44100, pcm)));
    {
        KAudioTrack track;
        ASSERT_NE(g_soundDevice, nullptr) << "SDL's disk driver gives a device";
        ASSERT_TRUE(track.LoadSample(path.c_str(), 200, false));
        track.SetVolume(70);
        // Some silence first, so that the sound's start shows in the capture.
        ASSERT_TRUE(WaitFor([&] { return HeardSoFar().size() >= 100 * kSamplesPerMs; },
                            "the device to write 100 ms of silence"));
        track.Play();
        EXPECT_TRUE(WaitFor([&] { return !track.IsPlaying(); }, "the 200 ms sound to end"));
    }
    std::vector<int16_t> heard = Heard();
    size_t start = FirstSounding(heard);
    ASSERT_LT(start, heard.size()) << "nothing was heard";
    // The sine starts at 0: its first sounding sample is the second frame's.
    start -= 2;
    float gain = VolumeToGain(-1175) * kMasterGain;
    ASSERT_GE(heard.size(), start + pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) {
        ASSERT_NEAR(heard[start + i], pcm[i] * gain, 1.0) << "sample " << i;
    }
    for (size_t i = start + pcm.size(); i < heard.size(); ++i) {
        ASSERT_EQ(heard[i], 0) << "after the end, at " << i;
    }
}

TEST_F(CaptureTest, StreamedMusicIsHeardAtItsVolume) {
    std::string path = MakeToneOgg("capture-music.ogg", 44100, 2, 44100, 8000);
    ASSERT_FALSE(path.empty());
    std::vector<int16_t> pcm = DecodeOggPlain(path);
    {
        KAudioTrack music;
        ASSERT_TRUE(music.LoadStream(path.c_str()));
        music.PlayStream(true);
        music.SetVolume(30);
        EXPECT_TRUE(WaitFor(
            [&] {
                std::vector<int16_t> soFar = HeardSoFar();
                return soFar.size() >= FirstSounding(soFar) + 44100;
            },
            "half a second of music in the capture"));
        EXPECT_TRUE(music.IsPlaying());
    }
    std::vector<int16_t> heard = Heard();
    size_t start = FirstSounding(heard);
    const size_t stretch = 44100 / 2 * 2; // half a second of stereo
    ASSERT_GE(heard.size(), start + stretch) << "too little music was heard";
    double expected =
        Rms(pcm.data(), stretch) * VolumeToGain(-g_volumeAttenuation[30]) * kMasterGain;
    EXPECT_NEAR(Rms(heard.data() + start, stretch), expected, expected * 0.02);
}

TEST_F(CaptureTest, StoppedAndEmptyTracksAddNothing) {
    std::string path = TempAudioPath("capture-loop.wav");
    ASSERT_TRUE(WriteBytes(path, WavBytes(2, 44100, SineWave(4410, 2, 44100, 441, 10000))));
    {
        KAudioTrack looping, empty;
        ASSERT_TRUE(looping.LoadSample(path.c_str(), 100, true));
        EXPECT_FALSE(empty.LoadSample(TempAudioPath("missing.wav").c_str(), 100, false));
        empty.Play();
        looping.Play();
        ASSERT_TRUE(WaitFor(
            [&] {
                std::vector<int16_t> soFar = HeardSoFar();
                return FirstSounding(soFar) < soFar.size();
            },
            "the looping sample to be heard"));
        looping.Stop();
        // The device writes on for 500 ms of output after the stop.
        const size_t atStop = HeardSoFar().size();
        ASSERT_TRUE(WaitFor([&] { return HeardSoFar().size() >= atStop + 500 * kSamplesPerMs; },
                            "500 ms of output after the stop"));
    }
    std::vector<int16_t> heard = Heard();
    size_t last = heard.size();
    while (last > 0 && heard[last - 1] == 0) {
        --last;
    }
    ASSERT_GT(last, 0u) << "the looping sample was heard";
    // At least 300 ms of the 500 ms written after the stop are silent, whatever the device's
    // latency.
    EXPECT_GE(heard.size() - last, 44100u * 2 * 3 / 10);
}

TEST_F(CaptureTest, EmptyTrackIsSilent) {
    {
        KAudioTrack empty;
        ASSERT_NE(g_soundDevice, nullptr);
        empty.Play();
        ASSERT_TRUE(WaitFor([&] { return HeardSoFar().size() >= 300 * kSamplesPerMs; },
                            "300 ms of output"));
    }
    std::vector<int16_t> heard = Heard();
    EXPECT_GT(heard.size(), 0u);
    EXPECT_EQ(FirstSounding(heard), heard.size());
}

} // namespace
