// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scenes/shared/SceneAssets.h"

#include "audio/KAudioTrack.h"
#include "graphics/KGraphic.h"
#include "platform/Paths.h"
#include "shell/Scene.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>
#include <thread>
#include <vector>

bool LoadScenePicture(std::unique_ptr<KGraphic>& slot, const char* relativePath) {
    slot = std::make_unique<KGraphic>();
    return slot->LoadPicture(MakeDataPath(relativePath), true, false, true);
}

size_t SceneSoundHelpers(size_t sounds) {
    const size_t decoders =
        std::min<size_t>(sounds, std::max(1u, std::thread::hardware_concurrency()));
    return decoders > 0 ? decoders - 1 : 0;
}

void LoadSceneSounds(std::span<const KSceneSound> sounds) {
    // The paths are made here: MakeDataPath answers in one shared buffer.
    std::vector<std::string> paths;
    for (const KSceneSound& sound : sounds) {
        *sound.slot = std::make_unique<KAudioTrack>();
        paths.emplace_back(MakeDataPath(sound.relativePath));
    }
    // Each thread, the caller's included, takes the next sound not yet taken. What a decode
    // throws is kept for the caller: escaping a thread, it would end the program.
    std::vector<std::exception_ptr> failures(sounds.size());
    std::atomic<size_t> next{0};
    auto decode = [&] {
        for (size_t i = next++; i < sounds.size(); i = next++) {
            try {
                (*sounds[i].slot)->DecodeSample(paths[i].c_str(), sounds[i].loadVolume, false);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    };
    // Room for every helper first: growing the list could otherwise throw with threads running.
    const size_t helpers = SceneSoundHelpers(sounds.size());
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    while (threads.size() < helpers) {
        try {
            threads.emplace_back(decode);
        } catch (...) {
            break; // fewer threads, the same sounds
        }
    }
    decode();
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const KSceneSound& sound : sounds) {
        (*sound.slot)->AdoptDecodedSample();
        if (sound.volume != kOwnVolume) {
            (*sound.slot)->SetVolume(sound.volume);
        }
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure != nullptr) {
            std::rethrow_exception(failure);
        }
    }
}

std::unique_ptr<KAudioTrack> PlaySceneMusic(const char* relativePath, int32_t volume) {
    auto music = std::make_unique<KAudioTrack>();
    music->LoadStream(MakeDataPath(relativePath));
    music->PlayStream(true);
    music->SetVolume(volume);
    return music;
}

void StartSceneMusic(const char* relativePath, int32_t volume) {
    if (g_musicEnabled == 1) {
        g_musicTrack = PlaySceneMusic(relativePath, volume);
    } else {
        g_musicTrack = std::make_unique<KAudioTrack>();
    }
}
