// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sounds as the scenes play them: an empty slot, like a sound that did not load, is silent
// and never playing.
#pragma once

#include <memory>

class KAudioTrack;

// Plays the sound from its start.
void PlaySceneSound(const std::unique_ptr<KAudioTrack>& sound);
bool IsSceneSoundPlaying(const std::unique_ptr<KAudioTrack>& sound);
