// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/scenes/HandMixedSound.h"

#include "tests/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

KHandMixedSound::KHandMixedSound() : mixer(InstallManualDevice()) {}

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
    for (uint32_t mixed = 0; track.IsPlaying() && mixed < 60 * kOutputRate; mixed += kBlock) {
        Mix(kBlock);
    }
    return !track.IsPlaying();
}
