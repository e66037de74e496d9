// The track's life cycle, its volume mapping and the operations samples and streams share.
#include "audio/KAudioTrack.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

int32_t g_soundVolume = 100;
int32_t g_musicVolume = 100;

KSoundDevice* g_soundDevice = nullptr;
int32_t g_soundDeviceUsers = 0;

// Attenuation in hundredths of a decibel per volume index: a steep fall from silence, then
// 0.1 dB per step (entries 2 to 74 are 10^((377 - i) / 100)), an almost flat stretch, and
// 2 dB steps up to -2 dB, the loudest.
const int32_t g_volumeAttenuation[100] = {
    10000, 6623, 5623, 5495, 5370, 5248, 5129, 5012, 4898, 4786, 4677, 4571, 4467, 4365, 4266,
    4169,  4074, 3981, 3890, 3802, 3715, 3631, 3548, 3467, 3388, 3311, 3236, 3162, 3090, 3020,
    2951,  2884, 2818, 2754, 2692, 2630, 2570, 2512, 2455, 2399, 2344, 2291, 2239, 2188, 2138,
    2089,  2042, 1995, 1950, 1905, 1862, 1820, 1778, 1738, 1698, 1660, 1622, 1585, 1549, 1514,
    1479,  1445, 1413, 1380, 1349, 1318, 1288, 1259, 1230, 1202, 1175, 1148, 1122, 1096, 1072,
    1070,  1068, 1066, 1064, 1062, 1060, 1058, 1056, 1054, 1052, 1050, 1048, 1046, 1044, 1042,
    1040,  1038, 1032, 1030, 1028, 1000, 800,  600,  400,  200};

KAudioTrack::KAudioTrack()
    : volume(80), loop(0), isMusic(false), format(nullptr), data(nullptr),
      dataSize(0), streamFormat{}, decoder{}, decoderOpen(false), buffer(nullptr), notify(nullptr),
      stopRequest(false), ready(false), endReached(false), readPos(0), fileSize(0),
      ownedBytes(nullptr) {
    if (g_soundDevice == nullptr) {
        CreateSoundDevice();
    }
    ++g_soundDeviceUsers;
}

KAudioTrack::~KAudioTrack() {
    --g_soundDeviceUsers;
    StopStreamThread();
    if (KSoundBuffer* b = buffer.exchange(nullptr)) {
        b->Stop();
        b->Release();
    }
    Unload();
    if (g_soundDeviceUsers <= 0 && g_soundDevice != nullptr) {
        g_soundDevice->Release();
        g_soundDevice = nullptr;
    }
}

// No device is not an error: the game then runs silently.
void KAudioTrack::CreateSoundDevice() {
    g_soundDevice = KSoundDevice::Create();
}

void KAudioTrack::SetVolume(int32_t percent) {
    volume = percent;
    KSoundBuffer* b = buffer;
    if (b == nullptr) {
        return;
    }
    // The feeding thread calls this too; the globals are only ever read here.
    int32_t global = std::atomic_ref<int32_t>(isMusic ? g_musicVolume : g_soundVolume).load();
    int32_t index = std::clamp(global * percent / 100, 0, 99);
    b->SetVolume(-g_volumeAttenuation[index]);
}

void KAudioTrack::Play() {
    KSoundBuffer* b = buffer;
    if (b == nullptr) {
        return;
    }
    b->SetCurrentPosition(0);
    SetVolume(volume);
    if (b->Play(loop) == kSoundBufferLost) {
        RestoreBuffer();
    }
}

void KAudioTrack::Stop() {
    if (KSoundBuffer* b = buffer) {
        b->Stop();
    }
}

bool KAudioTrack::IsPlaying() {
    KSoundBuffer* b = buffer;
    uint32_t status = 0;
    if (!ready || b == nullptr || !b->GetStatus(&status)) {
        return false;
    }
    return (status & (kStatusPlaying | kStatusLooping)) != 0;
}

KSoundBuffer* KAudioTrack::CreateBuffer(uint32_t bytes, bool streaming) {
    if (g_soundDevice == nullptr) {
        return nullptr;
    }
    if (KSoundBuffer* old = buffer.exchange(nullptr)) {
        old->Stop();
        old->Release();
    }
    KSoundBuffer* b = g_soundDevice->CreateSoundBuffer(format, bytes, streaming);
    if (b == nullptr) {
        return nullptr;
    }
    buffer = b;
    b->SetCurrentPosition(0);
    FillSilence(bytes);
    return b;
}

void KAudioTrack::FillSilence(uint32_t) {
    KSoundBuffer* b = buffer;
    if (b == nullptr) {
        return;
    }
    void* region = nullptr;
    uint32_t regionBytes = 0;
    if (!b->Lock(0, 0, kLockEntireBuffer, &region, &regionBytes)) {
        return;
    }
    std::memset(region, 0, regionBytes);
    b->Unlock(region, regionBytes);
    b->SetCurrentPosition(0);
}

void KAudioTrack::RestoreBuffer() {
    KSoundBuffer* b = buffer;
    if (b == nullptr || !b->Restore()) {
        return;
    }
    void* region = nullptr;
    uint32_t regionBytes = 0;
    if (!b->Lock(0, 0, kLockEntireBuffer, &region, &regionBytes)) {
        // The track is emptied; a feeding thread must not be left using what goes.
        StopStreamThread();
        buffer = nullptr;
        b->Release();
        Unload();
        return;
    }
    if (data != nullptr) {
        std::memcpy(region, data, std::min(dataSize, regionBytes));
    }
    b->Unlock(region, regionBytes);
}

void KAudioTrack::Unload() {
    if (notify != nullptr) {
        notify->Release();
        notify = nullptr;
    }
    if (KSoundBuffer* b = buffer.exchange(nullptr)) {
        b->Stop();
        b->Release();
    }
    if (decoderOpen) {
        ov_clear(&decoder);
        decoderOpen = false;
    }
    if (ownedBytes != nullptr) {
        std::free(ownedBytes);
        ownedBytes = nullptr;
    }
    format = nullptr; // it may point into the bytes just freed
    data = nullptr;
    dataSize = 0;
    readPos = 0;
    fileSize = 0;
}
