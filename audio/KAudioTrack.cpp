// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The track's life cycle, its volume mapping and the operations samples and streams share.
#include "audio/KAudioTrack.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

std::atomic<int32_t> g_soundVolume{100};
std::atomic<int32_t> g_musicVolume{100};

std::unique_ptr<KSoundDevice> g_soundDevice;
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

// The device is opened with the first track of the program and kept open (audio/README.md);
// only a device that was lost is opened anew, at the first track after all that knew the old
// one have gone.
KAudioTrack::KAudioTrack() {
    if (g_soundDeviceUsers == 0) {
        PrepareSoundDevice();
    }
    ++g_soundDeviceUsers;
}

KAudioTrack::~KAudioTrack() {
    --g_soundDeviceUsers;
    StopStreamThread();
    Unload();
}

namespace {

// A device still open when the process ends (a test that left its last scene's device) is
// closed before the static objects go, as the shutdown would, and never by a thread started
// while the process tears down around it.
void CloseSoundOutputAtExit() {
    CloseSoundOutput();
}

} // namespace

// No device is not an error: the game then runs silently, and tries again at the next
// change of scene. A device still opening is kept: its sounds are heard once it opens.
void KAudioTrack::PrepareSoundDevice() {
    static bool closedAtExit = false;
    if (!closedAtExit) {
        closedAtExit = std::atexit(CloseSoundOutputAtExit) == 0;
    }
    if (g_soundDevice != nullptr && !g_soundDevice->IsLost()) {
        return;
    }
    g_soundDevice.reset();
    g_soundDevice = KSoundDevice::Open();
}

bool CloseSoundOutput() {
    g_soundDevice.reset();
    return KSoundDevice::WaitForClosing();
}

void KAudioTrack::SetVolume(int32_t percent) {
    volume = percent;
    KSoundBuffer* b = buffer.get();
    if (b == nullptr) {
        return;
    }
    const int32_t global = isMusic ? g_musicVolume.load() : g_soundVolume.load();
    const int32_t index = std::clamp(global * percent / 100, 0, 99);
    b->SetVolume(-g_volumeAttenuation[index]);
}

// A sound played while the device is not heard (still opening, or lost) is left unplayed:
// it would otherwise sound late, with every other one of that time, once the device opens.
void KAudioTrack::Play() {
    KSoundBuffer* b = buffer.get();
    if (b == nullptr || (g_soundDevice != nullptr && !g_soundDevice->IsHeard())) {
        return;
    }
    b->SetCurrentPosition(0);
    SetVolume(volume);
    if (b->Play(loop) == kSoundBufferLost) {
        RestoreBuffer();
    }
}

void KAudioTrack::Stop() {
    if (KSoundBuffer* b = buffer.get()) {
        b->Stop();
    }
}

// A device whose card or server has gone, or that is still opening, plays nothing, whatever
// its buffers say: what waits for a sound to end must not wait for ever.
bool KAudioTrack::IsPlaying() {
    KSoundBuffer* b = buffer.get();
    uint32_t status = 0;
    if (!ready || b == nullptr || (g_soundDevice != nullptr && !g_soundDevice->IsHeard()) ||
        !b->GetStatus(&status)) {
        return false;
    }
    return (status & (kStatusPlaying | kStatusLooping)) != 0;
}

// A new buffer is silent and rewound.
KSoundBuffer* KAudioTrack::CreateBuffer(const KWaveFormat& format, uint32_t bytes, bool streaming) {
    if (g_soundDevice == nullptr) {
        return nullptr;
    }
    ReleaseBuffer();
    buffer = g_soundDevice->CreateSoundBuffer(format, bytes, streaming);
    return buffer.get();
}

KSoundBuffer* KAudioTrack::CreateSampleBuffer(const KWaveFormat& format, std::vector<uint8_t> pcm) {
    if (g_soundDevice == nullptr) {
        return nullptr;
    }
    ReleaseBuffer();
    buffer = g_soundDevice->CreateSoundBuffer(format, std::move(pcm));
    return buffer.get();
}

void KAudioTrack::ReleaseBuffer() {
    if (notify != nullptr) {
        notify->Release();
        notify = nullptr;
    }
    buffer.reset();
}

void KAudioTrack::FillSilence() {
    KSoundBuffer* b = buffer.get();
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

// A buffer's bytes are the process's own memory and survive a loss, so a sample needs no
// copy of its own to be written again: ending the loss is all.
void KAudioTrack::RestoreBuffer() {
    if (KSoundBuffer* b = buffer.get()) {
        b->Restore();
    }
}

bool KAudioTrack::HoldsNothing() const {
    return buffer == nullptr && !thread.joinable() && decoder == nullptr && fileBytes == nullptr &&
           !decoded;
}

void KAudioTrack::Unload() {
    ReleaseBuffer();
    decoded = false;
    decodedPcm = {};
    decoder.reset();
    fileBytes.reset();
    readPos = 0;
    fileSize = 0;
}
