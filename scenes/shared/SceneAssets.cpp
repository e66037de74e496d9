// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scenes/shared/SceneAssets.h"

#include "audio/KAudioTrack.h"
#include "graphics/KGraphic.h"
#include "platform/ErrorBox.h"
#include "platform/Paths.h"
#include "platform/Translation.h"
#include "shell/Scene.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

// Memory kept aside for the scenes' loading: when an allocation fails, it is given back, so
// that the empty picture or silent track standing for the lost item can still be made and the
// scene goes on without that item, as without a missing file.
constexpr size_t kCushionBytes = 32 * 1024;
std::unique_ptr<char[]> g_cushion;

void KeepCushion() {
    if (!g_cushion) {
        g_cushion.reset(new (std::nothrow) char[kCushionBytes]);
    }
}

// Runs the step; when it runs out of memory, gives the cushion back and runs it once more.
template <class KStep> auto WithCushion(KStep step) {
    try {
        return step();
    } catch (const std::bad_alloc&) {
        g_cushion.reset();
        return step();
    }
}

template <class T> std::unique_ptr<T> MakeStandIn() {
    return WithCushion([] { return std::make_unique<T>(); });
}

} // namespace

bool LoadScenePicture(std::unique_ptr<KGraphic>& slot, const char* relativePath) {
    KeepCushion();
    // The path is kept: MakeDataPath answers in one shared buffer.
    char path[4096];
    std::snprintf(path, sizeof path, "%s", MakeDataPath(relativePath));
    try {
        slot = MakeStandIn<KGraphic>();
        return slot->LoadPicture(path, true, false, true);
    } catch (const std::bad_alloc&) {
        // What the reader says of a file it has no memory for.
        ReportError(Translate("Out of memory"), path);
        if (slot) {
            slot->FreePicture();
        } else {
            slot = MakeStandIn<KGraphic>();
        }
        return false;
    }
}

size_t SceneSoundHelpers(size_t sounds) {
    const size_t decoders =
        std::min<size_t>(sounds, std::max(1u, std::thread::hardware_concurrency()));
    return decoders > 0 ? decoders - 1 : 0;
}

void LoadSceneSounds(std::span<const KSceneSound> sounds) {
    KeepCushion();
    // The paths are made here: MakeDataPath answers in one shared buffer.
    std::vector<std::string> paths = WithCushion([&] {
        std::vector<std::string> made;
        made.reserve(sounds.size());
        for (const KSceneSound& sound : sounds) {
            made.emplace_back(MakeDataPath(sound.relativePath));
        }
        return made;
    });
    for (const KSceneSound& sound : sounds) {
        *sound.slot = MakeStandIn<KAudioTrack>();
    }
    // Each thread, the caller's included, takes the next sound not yet taken. What a decode
    // throws is kept for the caller: escaping a thread, it would end the program. A sound
    // that ran out of memory is left out, silent, as a missing one is.
    std::vector<std::exception_ptr> failures =
        WithCushion([&] { return std::vector<std::exception_ptr>(sounds.size()); });
    std::vector<char> outOfMemory = WithCushion([&] { return std::vector<char>(sounds.size()); });
    std::atomic<size_t> next{0};
    auto decode = [&] {
        for (size_t i = next++; i < sounds.size(); i = next++) {
            try {
                (*sounds[i].slot)->DecodeSample(paths[i].c_str(), sounds[i].loadVolume, false);
            } catch (const std::bad_alloc&) {
                outOfMemory[i] = 1;
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    };
    // Room for every helper first: growing the list could otherwise throw with threads running.
    const size_t helpers = SceneSoundHelpers(sounds.size());
    std::vector<std::thread> threads;
    try {
        threads.reserve(helpers);
    } catch (const std::bad_alloc&) {
        // The caller's thread decodes them all.
    }
    while (threads.size() < threads.capacity() && threads.size() < helpers) {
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
    for (size_t i = 0; i < sounds.size(); ++i) {
        const KSceneSound& sound = sounds[i];
        if (outOfMemory[i] != 0) {
            *sound.slot = MakeStandIn<KAudioTrack>();
            continue;
        }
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
    KeepCushion();
    auto music = MakeStandIn<KAudioTrack>();
    try {
        music->LoadStream(MakeDataPath(relativePath));
        music->PlayStream(true);
        music->SetVolume(volume);
    } catch (const std::bad_alloc&) {
        // Silent, as music that is missing.
        music.reset();
        music = MakeStandIn<KAudioTrack>();
    }
    return music;
}

void StartSceneMusic(const char* relativePath, int32_t volume) {
    if (g_musicEnabled == 1) {
        g_musicTrack = PlaySceneMusic(relativePath, volume);
    } else {
        g_musicTrack = MakeStandIn<KAudioTrack>();
    }
}
