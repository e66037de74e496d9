// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The shared device on SDL's own drivers: opened with the first track and kept to the end
// of the program, mixing silence while nothing plays; a device whose card or server goes
// away leaves the game running silent, and the next scene opens the default device again.
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// An environment variable as it was, put back when the holder goes.
class KSavedVariable {
  public:
    explicit KSavedVariable(const char* name) : name(name) {
        if (const char* value = std::getenv(name)) {
            saved = value;
        }
    }
    ~KSavedVariable() {
        if (saved) {
            setenv(name, saved->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

  private:
    const char* name;
    std::optional<std::string> saved;
};

class SoundDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallRecorders();
        CloseSoundOutput();
        ASSERT_EQ(g_soundDeviceUsers, 0);
        tone = TempAudioPath("device-tone.wav");
        ASSERT_TRUE(WriteBytes(tone, WavBytes(2, 44100, SineWave(4410, 2, 44100, 441, 9000))));
    }
    void TearDown() override {
        EXPECT_EQ(g_soundDeviceUsers, 0);
        CloseSoundOutput();
    }

    // Plays into a raw file of what the device heard (44100 Hz stereo 16-bit frames).
    std::string CaptureToFile(const std::string& name) {
        const std::string path = TempAudioPath(name);
        std::remove(path.c_str());
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
        return path;
    }

    KSavedVariable driver{"SDL_AUDIODRIVER"};
    KSavedVariable diskFile{"SDL_DISKAUDIOFILE"};
    std::string tone;
};

// The ids of SDL's playback threads: one per open device, a new one for a device opened anew.
std::vector<std::string> DeviceThreads() {
    std::vector<std::string> ids;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind("SDLAudioP", 0) == 0) {
            ids.push_back(task.path().filename().string());
        }
    }
    return ids;
}

// Waits up to five seconds for the condition; true when it came.
template <typename Condition> bool WaitFor(Condition condition) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::vector<int16_t> ReadCapture(const std::string& path) {
    std::vector<int16_t> samples;
    std::ifstream file(path, std::ios::binary);
    int16_t sample = 0;
    while (file.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
        samples.push_back(sample);
    }
    return samples;
}

uintmax_t FileSize(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::file_size(path, ignored);
}

// Where the sounding stretches of a capture start and end, in samples: [start, end) pairs.
std::vector<std::pair<size_t, size_t>> SoundingStretches(const std::vector<int16_t>& heard) {
    std::vector<std::pair<size_t, size_t>> stretches;
    const size_t gap = 44100 / 10 * 2; // a tenth of a second of silence parts two sounds
    for (size_t i = 0; i < heard.size(); ++i) {
        if (heard[i] == 0) {
            continue;
        }
        if (!stretches.empty() && i - stretches.back().second < gap) {
            stretches.back().second = i + 1;
        } else {
            stretches.push_back({i, i + 1});
        }
    }
    return stretches;
}

TEST_F(SoundDeviceTest, OneDeviceFromTheFirstTrackToTheEnd) {
    ASSERT_EQ(g_soundDevice, nullptr);
    std::vector<std::string> thread;
    for (int scene = 0; scene < 40; ++scene) {
        SCOPED_TRACE(scene);
        {
            auto music = std::make_unique<KAudioTrack>();
            KAudioTrack sound;
            EXPECT_EQ(g_soundDeviceUsers, 2);
            ASSERT_TRUE(sound.LoadSample(tone.c_str(), 80, false));
            sound.Play();
            EXPECT_TRUE(sound.IsPlaying());
            music.reset();
        }
        EXPECT_EQ(g_soundDeviceUsers, 0);
        ASSERT_NE(g_soundDevice, nullptr) << "the device outlives the scene's last track";
        if (scene == 0) {
            // The thread names itself once it runs.
            ASSERT_TRUE(WaitFor([] { return !DeviceThreads().empty(); }));
            thread = DeviceThreads();
            ASSERT_EQ(thread.size(), 1u) << "SDL plays through one thread of its own";
        }
        ASSERT_EQ(DeviceThreads(), thread) << "the device was closed and opened again";
    }
    CloseSoundOutput();
    EXPECT_EQ(g_soundDevice, nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "closing ends SDL's audio too";
    EXPECT_TRUE(WaitFor([] { return DeviceThreads().empty(); }));
}

// Between two scenes the device plays on, silent: a capture holds both sounds and the silence
// between them in one stretch, which a device opened anew would have started over.
TEST_F(SoundDeviceTest, WithNoTrackTheDeviceMixesSilence) {
    const std::string capture = CaptureToFile("between-scenes.raw");
    {
        KAudioTrack first;
        ASSERT_TRUE(first.LoadSample(tone.c_str(), 200, false));
        first.Play();
        ASSERT_TRUE(WaitFor([&] { return !first.IsPlaying(); }));
    }
    const uintmax_t afterFirst = FileSize(capture);
    const uintmax_t halfASecond = 44100 * 4 / 2;
    ASSERT_TRUE(WaitFor([&] { return FileSize(capture) > afterFirst + halfASecond; }))
        << "the device stopped playing with its last track";
    {
        KAudioTrack second;
        ASSERT_TRUE(second.LoadSample(tone.c_str(), 200, false));
        second.Play();
        ASSERT_TRUE(WaitFor([&] { return !second.IsPlaying(); }));
    }
    CloseSoundOutput();
    const std::vector<int16_t> heard = ReadCapture(capture);
    const auto stretches = SoundingStretches(heard);
    ASSERT_EQ(stretches.size(), 2u) << "both sounds, apart";
    EXPECT_GE(stretches[1].first - stretches[0].second, halfASecond / 2)
        << "samples of silence between the scenes";
}

// SDL's disk driver writing into /dev/full loses its device at the first write, as a card
// that is unplugged or a sound server that stops.
TEST_F(SoundDeviceTest, LostDeviceRunsSilentUntilTheNextScene) {
    CaptureToFile("lost.raw");
    setenv("SDL_DISKAUDIOFILE", "/dev/full", 1);
    const std::string longTone = TempAudioPath("device-long.wav");
    ASSERT_TRUE(WriteBytes(longTone, WavBytes(2, 44100, SineWave(44100 * 5, 2, 44100, 441, 9000))));
    const std::string music = MakeToneOgg("device-music.ogg", 44100, 2, 44100);
    ASSERT_FALSE(music.empty());
    {
        KAudioTrack sound, song;
        ASSERT_NE(g_soundDevice, nullptr);
        ASSERT_TRUE(sound.LoadSample(longTone.c_str(), 80, false));
        ASSERT_TRUE(song.LoadStream(music.c_str()));
        song.PlayStream(true);
        sound.Play();
        ASSERT_TRUE(WaitFor([] { return g_soundDevice->IsLost(); }));
        // What waits for the end of a sound of five seconds goes on at once.
        EXPECT_FALSE(sound.IsPlaying());
        EXPECT_FALSE(song.IsPlaying());
        // The scene goes on as without a device; nothing is reported.
        KAudioTrack late;
        late.LoadSample(tone.c_str(), 80, false);
        late.Play();
        EXPECT_FALSE(late.IsPlaying());
        EXPECT_TRUE(g_soundDevice->IsLost()) << "not opened again while the scene plays";
    }
    const std::string capture = CaptureToFile("after-loss.raw");
    {
        KAudioTrack next;
        ASSERT_NE(g_soundDevice, nullptr);
        EXPECT_FALSE(g_soundDevice->IsLost()) << "the next scene opens the device again";
        ASSERT_TRUE(next.LoadSample(tone.c_str(), 200, false));
        next.Play();
        EXPECT_TRUE(next.IsPlaying());
        ASSERT_TRUE(WaitFor([&] { return !next.IsPlaying(); }));
    }
    CloseSoundOutput();
    EXPECT_EQ(SoundingStretches(ReadCapture(capture)).size(), 1u) << "the sound was heard";
    EXPECT_TRUE(RecordedMessages().empty());
}

TEST_F(SoundDeviceTest, NoDeviceLeavesTracksEmptyAndSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const std::string ogg = MakeToneOgg("tone2.ogg", 22050, 2, 44100);
    for (int scene = 0; scene < 2; ++scene) {
        KAudioTrack sample, music;
        EXPECT_EQ(g_soundDevice, nullptr);
        EXPECT_EQ(g_soundDeviceUsers, 2);
        EXPECT_FALSE(sample.LoadSample(tone.c_str(), 80, false));
        EXPECT_FALSE(sample.LoadSample(ogg.c_str(), 80, false));
        sample.SetVolume(100);
        sample.Play();
        EXPECT_FALSE(sample.IsPlaying());
        EXPECT_FALSE(music.LoadStream(ogg.c_str()));
        music.PlayStream(true);
        EXPECT_FALSE(music.IsPlaying());
        EXPECT_FALSE(KAudioTrackProbe::ThreadRunning(music));
    }
    EXPECT_TRUE(RecordedMessages().empty()) << "nothing is reported";
    // A device that appears later is found at the next scene.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    KAudioTrack later;
    EXPECT_NE(g_soundDevice, nullptr);
    EXPECT_TRUE(later.LoadSample(tone.c_str(), 80, false));
}

} // namespace
