// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Pictures and sounds from the data folder, loaded the way every scene loads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class KAudioTrack;
class KGraphic;

// A new picture in the slot, loaded with the options of every scene: alpha kept, no pixel
// copy, 8 bits a channel. False when the file could not be loaded; the loader has said why,
// and the picture, left empty, draws nothing.
bool LoadScenePicture(std::unique_ptr<KGraphic>& slot, const char* relativePath);
// One sound of a scene: its slot, its file, its load volume and, unless kOwnVolume, the
// playing volume it is given in percent.
constexpr int32_t kOwnVolume = -1;
struct KSceneSound {
    std::unique_ptr<KAudioTrack>* slot;
    const char* relativePath;
    int32_t loadVolume;
    int32_t volume = kOwnVolume;
};
// A scene's music: its slot, its file and the volume it plays at in percent.
struct KSceneMusic {
    std::unique_ptr<KAudioTrack>* slot;
    const char* relativePath;
    int32_t volume;
};
// Everything a scene plays, as it loads it: what the scene's start plays from, and what the
// mix is measured from.
struct KScenePlaylist {
    std::vector<KSceneSound> sounds;
    KSceneMusic music;
};
// Each sound into its slot: a new track holding the whole sound, not looping, silent when it
// could not be loaded. The tracks are made and their buffers join the mix in the order listed;
// the decoding, most of a scene's start, is done side by side on as many threads as there are
// sounds and processors. A sound whose decoding runs out of memory is left silent, as a
// missing one is; anything else a decode throws reaches the caller once every thread has
// ended and the sounds decoded by then are in their tracks.
void LoadSceneSounds(std::span<const KSceneSound> sounds);
// How many threads LoadSceneSounds starts beside the caller's for that many sounds.
size_t SceneSoundHelpers(size_t sounds);
// The scene's music in g_musicTrack: a fresh track, which plays the piece from its start,
// looping, at volume, only while music is switched on.
void StartSceneMusic(const char* relativePath, int32_t volume);
// Music in a track of the scene's own, played whatever the music switch says.
std::unique_ptr<KAudioTrack> PlaySceneMusic(const char* relativePath, int32_t volume);
