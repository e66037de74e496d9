// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A scene's sounds loaded side by side (LoadSceneSounds) hold exactly what loading each on its
// own gives: the same decoded bytes, the same volumes, nothing where a file is missing or no
// sound, however many sounds there are for the threads that decode them.
#include "scenes/shared/SceneAssets.h"
#include "audio/KAudioTrack.h"
#include "platform/Paths.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/scenes/HandMixedSound.h"
#include "tests/scenes/shared/FailingAllocations.h"
#include "tests/support/RestoredState.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

class SceneSounds : public testing::Test {
  protected:
    KRestoredSceneState restored;
    KHandMixedSound sound;
};

TEST_F(SceneSounds, SideBySideHoldWhatEachLoadedAloneHolds) {
    const std::vector<KSceneSound> kinds = {
        {nullptr, "data\\audio\\click1.ogg", 200, 40},
        {nullptr, "data\\audio\\win.ogg", 50},
        {nullptr, "data\\audio\\none.ogg", 200, 70},
        {nullptr, "data\\gfx\\mistery.tga", 200, 70},
        {nullptr, "data\\audio\\memorygagne.ogg", 80, 100},
    };
    // More sounds than most machines have processors, each kind several times.
    std::vector<KSceneSound> sounds;
    for (int copy = 0; copy < 5; ++copy) {
        sounds.insert(sounds.end(), kinds.begin(), kinds.end());
    }
    std::vector<std::unique_ptr<KAudioTrack>> slots(sounds.size());
    for (size_t i = 0; i < sounds.size(); ++i) {
        sounds[i].slot = &slots[i];
    }
    LoadSceneSounds(sounds);

    for (size_t i = 0; i < sounds.size(); ++i) {
        SCOPED_TRACE(sounds[i].relativePath);
        KAudioTrack alone;
        const bool loaded =
            alone.LoadSample(MakeDataPath(sounds[i].relativePath), sounds[i].loadVolume, false);
        if (sounds[i].volume != kOwnVolume) {
            alone.SetVolume(sounds[i].volume);
        }
        ASSERT_NE(slots[i], nullptr);
        KAudioTrack& together = *slots[i];
        EXPECT_EQ(loaded, KAudioTrackProbe::Buffer(together) != nullptr);
        EXPECT_EQ(loaded, i % kinds.size() != 2 && i % kinds.size() != 3);
        EXPECT_EQ(KAudioTrackProbe::Volume(together), KAudioTrackProbe::Volume(alone));
        if (loaded) {
            EXPECT_EQ(BufferBytes(KAudioTrackProbe::Buffer(together)),
                      BufferBytes(KAudioTrackProbe::Buffer(alone)));
        }
        EXPECT_FALSE(together.IsPlaying());
    }
}

// The buffers join the mix in the order listed, as loading the sounds one by one puts them.
TEST_F(SceneSounds, BuffersJoinTheMixInTheOrderListed) {
    const char* const files[] = {"click1.ogg",  "win.ogg", "none.ogg",
                                 "slide.ogg",   "bon.ogg", "click2.ogg",
                                 "mauvais.ogg", "dog.ogg", "memorygagne.ogg"};
    std::vector<std::string> paths;
    for (const char* file : files) {
        paths.push_back(std::string("data\\audio\\") + file);
    }
    std::vector<std::unique_ptr<KAudioTrack>> slots(paths.size());
    std::vector<KSceneSound> sounds;
    for (size_t i = 0; i < paths.size(); ++i) {
        sounds.push_back({&slots[i], paths[i].c_str(), 100});
    }
    LoadSceneSounds(sounds);
    std::vector<KSoundBuffer*> listed;
    for (const std::unique_ptr<KAudioTrack>& slot : slots) {
        if (KSoundBuffer* buffer = KAudioTrackProbe::Buffer(*slot)) {
            listed.push_back(buffer);
        }
    }
    EXPECT_EQ(listed.size(), paths.size() - 1) << "every sound but the missing one";
    EXPECT_EQ(KSoundMixerProbe::Buffers(sound.Mixer()), listed)
        << "the buffers in the order they are mixed, then in the order their sounds are listed";
}

// A scene without sounds makes no track and starts no decoding thread at all (counting one
// fewer helper than sounds must not wrap around below zero).
TEST_F(SceneSounds, AnEmptyListLoadsNothing) {
    const int32_t users = g_soundDeviceUsers;
    LoadSceneSounds({});
    EXPECT_EQ(g_soundDeviceUsers, users);
    EXPECT_TRUE(KSoundMixerProbe::Buffers(sound.Mixer()).empty());
    EXPECT_EQ(SceneSoundHelpers(0), 0u);
}

// The caller's thread is one of the decoders: never more helpers than sounds less one, nor
// than processors less one.
TEST(SceneSoundHelpers, OneThreadFewerThanSoundsOrProcessors) {
    const size_t processors = std::max(1u, std::thread::hardware_concurrency());
    for (const size_t sounds : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{8}, processors,
                                processors + 1, size_t{1000}}) {
        SCOPED_TRACE(sounds);
        const size_t helpers = SceneSoundHelpers(sounds);
        EXPECT_EQ(helpers, std::min(sounds, processors) - (sounds > 0 ? 1 : 0));
    }
}

// Sounds long enough that their decoded PCM is far above kLargeBlock, which no allocation of
// LoadSceneSounds outside the decoding comes near.
constexpr size_t kLargeBlock = 64 * 1024;
const char* const kLongSounds[] = {"data\\audio\\memorygagne.ogg", "data\\audio\\win.ogg",
                                   "data\\audio\\sheep.ogg", "data\\audio\\frog.ogg"};

class SceneSoundsFailing : public SceneSounds {
  protected:
    void SetUp() override {
        // The sanitizers start a helper thread of their own with the first thread made.
        std::thread([] {}).join();
        threadsBefore = CountThreads();
        for (int copy = 0; copy < 4; ++copy) {
            for (const char* path : kLongSounds) {
                sounds.push_back({nullptr, path, 100});
            }
        }
        slots.resize(sounds.size());
        for (size_t i = 0; i < sounds.size(); ++i) {
            sounds[i].slot = &slots[i];
        }
    }
    size_t CountLoaded() const {
        size_t loaded = 0;
        for (const std::unique_ptr<KAudioTrack>& slot : slots) {
            loaded += slot != nullptr && KAudioTrackProbe::Buffer(*slot) != nullptr ? 1 : 0;
        }
        return loaded;
    }

    int threadsBefore = 0;
    std::vector<KSceneSound> sounds;
    std::vector<std::unique_ptr<KAudioTrack>> slots;
};

// Memory that runs out in every decode, on the helper threads and the caller's alike: every
// sound is left silent, as a missing one, and the load returns once every helper has ended.
TEST_F(SceneSoundsFailing, EveryDecodeOutOfMemoryLeavesItsSoundSilentAfterTheThreadsEnd) {
    {
        KFailingAllocations failing(kLargeBlock, 1 << 30);
        EXPECT_NO_THROW(LoadSceneSounds(sounds));
        EXPECT_GE(failing.Refused(), static_cast<int>(sounds.size()));
    }
    EXPECT_LE(CountThreadsAtMost(threadsBefore), threadsBefore) << "decoding threads still run";
    EXPECT_EQ(CountLoaded(), 0u);
}

// One decode out of memory leaves the others loaded, in their own slots.
TEST_F(SceneSoundsFailing, TheSoundsBesideOneOutOfMemoryStillLoad) {
    {
        KFailingAllocations failing(kLargeBlock, 1);
        EXPECT_NO_THROW(LoadSceneSounds(sounds));
        EXPECT_EQ(failing.Refused(), 1);
    }
    EXPECT_LE(CountThreadsAtMost(threadsBefore), threadsBefore) << "decoding threads still run";
    EXPECT_EQ(CountLoaded(), sounds.size() - 1);
}

// The hand-run device says when a test leaves a track alive past it, instead of staying in
// place unseen.
TEST(HandMixedSound, ClosingWithATrackAliveFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            KHandMixedSound sound;
            KAudioTrack left;
            sound.Close();
        },
        "still alive");
    EXPECT_EQ(g_soundDevice, nullptr) << "closed once the track had gone";
}

} // namespace
