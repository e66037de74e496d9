// The shared device: one SDL audio device at 44100 Hz stereo signed 16-bit whose callback
// runs the mixer.
#include "audio/SoundOutput.h"

#include <SDL.h>

namespace {

void MixCallback(void* userdata, Uint8* stream, int len) {
    auto* mixer = static_cast<KSoundMixer*>(userdata);
    mixer->Mix(reinterpret_cast<int16_t*>(stream),
               static_cast<uint32_t>(len) / (kOutputChannels * sizeof(int16_t)));
}

} // namespace

KSoundDevice* KSoundDevice::Create() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return nullptr;
    }
    auto mixer = std::make_shared<KSoundMixer>(kOutputRate);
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
    auto* device = new KSoundDevice();
    device->mixer = std::move(mixer);
    device->deviceId = id;
    SDL_PauseAudioDevice(id, 0);
    return device;
}

KSoundDevice* KSoundDevice::CreateOnMixer(std::shared_ptr<KSoundMixer> mixer) {
    auto* device = new KSoundDevice();
    device->mixer = std::move(mixer);
    return device;
}

KSoundBuffer* KSoundDevice::CreateSoundBuffer(const KWaveFormat* format, uint32_t bytes,
                                              bool notifiable) {
    return mixer->CreateBuffer(format, bytes, notifiable);
}

void KSoundDevice::Release() {
    // Closing waits for a running callback to finish, so the mixer is not in use after it.
    if (deviceId != 0) {
        SDL_CloseAudioDevice(deviceId);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    delete this;
}
