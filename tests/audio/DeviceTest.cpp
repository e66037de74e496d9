// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The shared device on SDL's own drivers: opened with the first track and kept to the end
// of the program, mixing silence while nothing plays; a device whose card or server goes
// away leaves the game running silent, and the next scene opens the default device again.
// SDL's opening and closing may be held by a sound server that does not answer: the game
// goes on silent meanwhile, and its end does not wait for them.
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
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

// A step of the device's own thread, held until the test lets it go, as a stopped sound
// server holds SDL's call. It gives up after 30 s, so that a game that waits for it fails
// the test instead of hanging it.
class KStepGate {
  public:
    static void Hold() {
        std::unique_lock<std::mutex> lock(mutex);
        if (!changed.wait_for(lock, std::chrono::seconds(30), [] { return open; })) {
            timedOut = true;
        }
    }
    static void Close() {
        std::lock_guard<std::mutex> lock(mutex);
        open = false;
        timedOut = false;
    }
    static void Open() {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }
    // True when a held step gave up waiting: what held it waited for it.
    static bool TimedOut() {
        std::lock_guard<std::mutex> lock(mutex);
        return timedOut;
    }

  private:
    static inline std::mutex mutex;
    static inline std::condition_variable changed;
    static inline bool open = true;
    static inline bool timedOut = false;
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
        KSoundDevice::SetHooks(nullptr, nullptr);
        KStepGate::Open();
        UseTestSoundDeviceWaits();
        EXPECT_TRUE(CloseSoundOutput());
    }

    // The device's opening (or closing) is held from now on; the game waits for SDL's answer
    // only for a moment.
    static void HoldOpening() {
        KStepGate::Close();
        KSoundDevice::SetHooks(KStepGate::Hold, nullptr);
        KSoundDevice::SetWaits(20, kTestSoundCloseWaitMs);
    }
    static void HoldClosing() {
        KStepGate::Close();
        KSoundDevice::SetHooks(nullptr, KStepGate::Hold);
        KSoundDevice::SetWaits(20, 20);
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

// Waits up to 20 seconds for the condition; true when it came.
template <typename Condition> bool WaitFor(Condition condition) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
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
    EXPECT_EQ(SDL_GetCurrentAudioDriver(), nullptr) << "closing ends SDL's audio too";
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
    // The file may not hold the first sound's last block yet: the device writes it after
    // the mixer has played it out.
    const uintmax_t afterFirst = FileSize(capture);
    const size_t halfASecond = 44100 * 2 / 2; // samples of both channels
    ASSERT_TRUE(WaitFor([&] {
        return FileSize(capture) > afterFirst + halfASecond * sizeof(int16_t);
    })) << "the device stopped playing with its last track";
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
        << "samples of silence between the scenes, of about " << halfASecond << " waited for";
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

// While SDL has not answered, the scene runs on: its tracks load, its sounds are not played
// (IsPlaying is false, so nothing waits for them), and its music starts once the device is
// there. The same at the first opening and at the one after a lost device.
TEST_F(SoundDeviceTest, HeldOpeningLeavesTheGameSilentUntilTheDeviceIsThere) {
    const std::string music = MakeToneOgg("held-music.ogg", 44100, 2, 44100);
    ASSERT_FALSE(music.empty());
    for (bool afterLoss : {false, true}) {
        SCOPED_TRACE(afterLoss ? "reopening after a lost device" : "first opening");
        if (afterLoss) {
            CaptureToFile("held-lost.raw");
            setenv("SDL_DISKAUDIOFILE", "/dev/full", 1);
            KAudioTrack lost;
            ASSERT_NE(g_soundDevice, nullptr);
            ASSERT_TRUE(WaitFor([] { return g_soundDevice->IsLost(); }));
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        HoldOpening();
        {
            KAudioTrack sound, song;
            ASSERT_NE(g_soundDevice, nullptr) << "a device that has not answered is kept";
            EXPECT_FALSE(g_soundDevice->IsHeard());
            EXPECT_FALSE(g_soundDevice->IsLost());
            ASSERT_TRUE(sound.LoadSample(tone.c_str(), 80, false));
            ASSERT_TRUE(song.LoadStream(music.c_str()));
            sound.Play();
            song.PlayStream(true);
            EXPECT_FALSE(sound.IsPlaying());
            EXPECT_FALSE(song.IsPlaying());
            KStepGate::Open();
            EXPECT_FALSE(KStepGate::TimedOut()) << "the tracks waited for the held opening";
            ASSERT_TRUE(WaitFor([] { return g_soundDevice->IsHeard(); }))
                << "the device never opened once SDL answered";
            EXPECT_TRUE(WaitFor([&] { return song.IsPlaying(); })) << "the music did not start";
            sound.Play();
            EXPECT_TRUE(sound.IsPlaying());
        }
        UseTestSoundDeviceWaits();
        ASSERT_TRUE(CloseSoundOutput());
    }
}

// A sound played before the device was there is not heard later, when it opens.
TEST_F(SoundDeviceTest, SoundPlayedWhileOpeningIsNotHeardLate) {
    const std::string capture = CaptureToFile("held-open.raw");
    HoldOpening();
    {
        KAudioTrack sound;
        ASSERT_TRUE(sound.LoadSample(tone.c_str(), 200, false));
        sound.Play();
        KStepGate::Open();
        ASSERT_TRUE(WaitFor([] { return g_soundDevice->IsHeard(); }));
        const size_t quarterSecond = 44100 * 2 / 4; // samples of both channels
        ASSERT_TRUE(WaitFor([&] { return FileSize(capture) > quarterSecond * sizeof(int16_t); }))
            << "the device plays nothing";
        sound.Play();
        ASSERT_TRUE(WaitFor([&] { return !sound.IsPlaying(); }));
        CloseSoundOutput();
        const auto stretches = SoundingStretches(ReadCapture(capture));
        ASSERT_EQ(stretches.size(), 1u) << "only the sound played once the device was there";
        EXPECT_GE(stretches[0].first, quarterSecond) << "the early sound came late";
    }
}

// The end does not wait for a closing that SDL holds; the next opening waits for it instead,
// since SDL's audio is one per process, and the game meanwhile runs silent.
TEST_F(SoundDeviceTest, HeldClosingIsLeftBehindAndTheNextOpeningComesAfterIt) {
    { KAudioTrack first; }
    ASSERT_NE(g_soundDevice, nullptr);
    ASSERT_TRUE(g_soundDevice->IsHeard());
    HoldClosing();
    EXPECT_FALSE(CloseSoundOutput()) << "the closing held by SDL ended";
    EXPECT_EQ(g_soundDevice, nullptr);
    {
        KAudioTrack next;
        ASSERT_NE(g_soundDevice, nullptr);
        EXPECT_FALSE(g_soundDevice->IsHeard()) << "opened while the old device was closing";
        KStepGate::Open();
        EXPECT_FALSE(KStepGate::TimedOut()) << "the end or the next scene waited for the closing";
        EXPECT_TRUE(WaitFor([] { return g_soundDevice->IsHeard(); }));
    }
    UseTestSoundDeviceWaits();
    EXPECT_TRUE(CloseSoundOutput());
    EXPECT_EQ(SDL_GetCurrentAudioDriver(), nullptr) << "closing ends SDL's audio too";
    EXPECT_TRUE(WaitFor([] { return DeviceThreads().empty(); }));
}

} // namespace
