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
#include "tests/support/RestoredState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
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

// A scene without sounds starts no decoding thread at all (counting one fewer helper than
// sounds must not wrap around below zero).
TEST_F(SceneSounds, AnEmptyListLoadsNothing) {
    LoadSceneSounds({});
}

} // namespace
