// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/scenes/HandMixedSound.h"

#include "tests/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

// Drives the mixer of a manually run device, which the constructor installs, so sound moves on
// only when a test asks for frames. PlayOut and Record pull blocks until the track ends or a limit
// is reached, and Close takes the device down once no track uses it.
KHandMixedSound::KHandMixedSound(KMixOutput output) : mixer(InstallManualDevice(output)) {}

KHandMixedSound::~KHandMixedSound() {
    Close();
}

void KHandMixedSound::Close() {
    if (g_soundDeviceUsers != 0) {
        ADD_FAILURE() << g_soundDeviceUsers
                      << " sound track(s) still alive where the hand-run sound device closes";
        return;
    }
    CloseSoundOutput();
}

void KHandMixedSound::Mix(uint32_t frames) {
    MixFrames(*mixer, frames);
}

bool KHandMixedSound::PlayOut(KAudioTrack& track) {
    constexpr uint32_t kBlock = 1024;
    // The limit counts frames: 60 * kOutputRate is one minute, overshot by less than a block.
    for (uint32_t mixed = 0; track.IsPlaying() && mixed < 60 * kOutputRate; mixed += kBlock) {
        Mix(kBlock);
    }
    return !track.IsPlaying();
}

std::vector<int16_t> KHandMixedSound::Record(KAudioTrack& track, double seconds) {
    constexpr uint32_t kBlock = 1024;
    // Ten minutes at most, so a huge `seconds` still ends.
    const double limit = std::min(seconds, 600.0) * kOutputRate;
    std::vector<int16_t> out;
    track.Play();
    for (uint32_t mixed = 0; track.IsPlaying() && mixed < limit; mixed += kBlock) {
        std::vector<int16_t> block = MixFrames(*mixer, kBlock);
        out.insert(out.end(), block.begin(), block.end());
    }
    // Stopped before the last block, so the track adds no new sound to the tail.
    track.Stop();
    // What is still on its way through the master stage.
    std::vector<int16_t> tail = MixFrames(*mixer, kBlock);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

float KHandMixedSound::TakeDeepestReductionDb() {
    return mixer->TakeDeepestReductionDb();
}
