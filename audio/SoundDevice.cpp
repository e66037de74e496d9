// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The shared device: one SDL audio device at 44100 Hz stereo signed 16-bit whose callback
// runs the mixer.
#include "audio/SoundOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace {

void MixCallback(void* userdata, Uint8* stream, int len) {
    auto* mixer = static_cast<KSoundMixer*>(userdata);
    int16_t block[kOutputFrames * kOutputChannels];
    const size_t frameBytes = kOutputChannels * sizeof(int16_t);
    size_t left = static_cast<size_t>(len) / frameBytes;
    while (left > 0) {
        const uint32_t frames = static_cast<uint32_t>(std::min<size_t>(left, kOutputFrames));
        mixer->Mix(block, frames);
        std::memcpy(stream, block, frames * frameBytes);
        stream += frames * frameBytes;
        left -= frames;
    }
}

} // namespace

std::unique_ptr<KSoundDevice> KSoundDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return nullptr;
    }
    auto mixer = std::make_shared<KSoundMixer>(kOutputRate, KMixOutput::Mastered);
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kOutputRate);
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(kOutputChannels);
    want.samples = static_cast<Uint16>(kOutputFrames);
    want.callback = MixCallback;
    want.userdata = mixer.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware runs, so the mixer always
    // sees the format above.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<KSoundDevice> device(new KSoundDevice());
    device->mixer = std::move(mixer);
    device->deviceId = id;
    SDL_PauseAudioDevice(id, 0);
    return device;
}

std::unique_ptr<KSoundDevice> KSoundDevice::OpenOnMixer(std::shared_ptr<KSoundMixer> mixer) {
    std::unique_ptr<KSoundDevice> device(new KSoundDevice());
    device->mixer = std::move(mixer);
    return device;
}

KSoundDevice::~KSoundDevice() {
    // Closing waits for a running callback to finish, so the mixer is not in use after it.
    // The audio system goes with it: a sound server that restarted is only found again by
    // a fresh start of SDL's audio.
    if (deviceId != 0) {
        SDL_CloseAudioDevice(deviceId);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::unique_ptr<KSoundBuffer> KSoundDevice::CreateSoundBuffer(const KWaveFormat& format,
                                                              uint32_t bytes, bool notifiable) {
    return mixer->CreateBuffer(format, bytes, notifiable);
}

std::unique_ptr<KSoundBuffer> KSoundDevice::CreateSoundBuffer(const KWaveFormat& format,
                                                              std::vector<uint8_t> contents) {
    return mixer->CreateBuffer(format, std::move(contents));
}

// SDL marks a device whose card or server has gone as stopped, and never plays it again;
// a device that merely has nothing to play keeps running.
bool KSoundDevice::IsLost() const {
    return deviceId != 0 && SDL_GetAudioDeviceStatus(deviceId) == SDL_AUDIO_STOPPED;
}

void RaiseThreadPriority() {
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
}
