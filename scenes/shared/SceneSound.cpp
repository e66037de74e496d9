// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scenes/shared/SceneSound.h"

#include "audio/KAudioTrack.h"

// Puts a null test in front of a track's play and query calls, so callers can pass an empty slot.
void PlaySceneSound(const std::unique_ptr<KAudioTrack>& sound) {
    if (sound) {
        sound->Play();
    }
}

bool IsSceneSoundPlaying(const std::unique_ptr<KAudioTrack>& sound) {
    return sound && sound->IsPlaying();
}
