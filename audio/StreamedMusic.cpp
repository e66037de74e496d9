// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Streamed music: the compressed file held in memory, decoded 16 KiB at a time by a feeding
// thread into whichever half of a 32 KiB looping ring has just been played.
#include "audio/KAudioTrack.h"
#include "audio/OggDecoder.h"
#include "platform/ErrorBox.h"
#include "platform/Translation.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <system_error>

namespace {

constexpr uint32_t kRingBytes = 32768;
constexpr uint32_t kHalfBytes = 16384;
constexpr int kWaitMs = 50;

} // namespace

void KDecoderClose::operator()(OggVorbis_File* decoder) const {
    ov_clear(decoder);
    delete decoder;
}

// A decoder over the file the track holds, or null when it is not Ogg Vorbis.
KDecoder KAudioTrack::OpenDecoder() {
    auto opening = std::make_unique<OggVorbis_File>();
    const ov_callbacks callbacks{MemoryRead, MemorySeek, MemoryClose, MemoryTell};
    // A failed open cleans up after itself.
    if (ov_open_callbacks(this, opening.get(), nullptr, 0, callbacks) != 0) {
        return nullptr;
    }
    return KDecoder(opening.release());
}

bool KAudioTrack::LoadStream(const char* path) {
    isMusic = true;
    StopStreamThread();
    Unload();
    const int32_t read = ReadWholeFile(path);
    if (read == 0) {
        return false;
    }
    // A file with bytes that could not be held is no memory (or a file beyond the limit), not
    // a file that is not Ogg Vorbis.
    struct stat held {};
    if (read == -1 && stat(path, &held) == 0 && held.st_size > 0) {
        ReportError(Translate("Out of memory"), path);
        return false;
    }
    decoder = OpenDecoder();
    vorbis_info* info = decoder != nullptr ? ov_info(decoder.get(), -1) : nullptr;
    if (info == nullptr) {
        decoder.reset();
        ShowMessageBox(Translate("error"), Translate("error could not detect ogg file"));
        return false;
    }
    const KWaveFormat format =
        Pcm16Format(static_cast<uint16_t>(info->channels), static_cast<uint32_t>(info->rate));
    KSoundBuffer* ring = CreateBuffer(format, kRingBytes, true);
    if (ring == nullptr) {
        return false;
    }
    endReached = false;
    ov_time_seek(decoder.get(), 0.0);
    ring->SetCurrentPosition(0);
    return true;
}

void KAudioTrack::PlayStream(bool loopMusic) {
    StopStreamThread();
    KSoundBuffer* ring = buffer.get();
    if (ring == nullptr || decoder == nullptr) {
        return;
    }
    ov_time_seek(decoder.get(), 0.0);
    ring->Stop();
    ring->SetCurrentPosition(0);
    // Set before the thread starts, so that its first refill already sees them.
    endReached = false;
    loop = loopMusic ? 1 : 0;
    StartStreamThread();
    if (ring->Play(kPlayLooping) == kSoundBufferLost) {
        RestoreBuffer();
    }
    SetVolume(volume);
}

bool KAudioTrack::StartStreamThread() {
    ready = false;
    KSoundBuffer* ring = buffer.get();
    if (ring == nullptr) {
        return false;
    }
    ring->Stop();
    try {
        thread = std::thread(StreamThreadMain, this);
    } catch (const std::system_error&) {
        return false;
    }
    while (!ready) {
        std::this_thread::yield();
    }
    return true;
}

// A cooperative hand-shake: the thread is asked to end and waited for, and only then is
// anything it used released.
void KAudioTrack::StopStreamThread() {
    ready = false;
    if (thread.joinable()) {
        if (KSoundBuffer* ring = buffer.get()) {
            ring->Stop();
            ring->SetCurrentPosition(0);
        }
        stopRequest = true;
        // The stopped ring signals nothing more; waking the thread spares the caller the rest
        // of its two waits (up to 100 ms at every change of scene). The events exist once the
        // thread has reported ready, which StartStreamThread waited for.
        for (const std::unique_ptr<KSoundEvent>& event : halfEvents) {
            if (event != nullptr) {
                event->Signal();
            }
        }
        thread.join();
        if (notify != nullptr) {
            notify->Release();
            notify = nullptr;
        }
        halfEvents[0].reset();
        halfEvents[1].reset();
    }
}

bool KAudioTrack::SetUpNotifications() {
    KSoundBuffer* ring = buffer.get();
    notify = ring != nullptr ? ring->QueryNotify() : nullptr;
    if (notify == nullptr) {
        return false;
    }
    halfEvents[0] = std::make_unique<KSoundEvent>();
    halfEvents[1] = std::make_unique<KSoundEvent>();
    KSoundNotifyPosition positions[2] = {{0, halfEvents[0].get()},
                                         {kHalfBytes, halfEvents[1].get()}};
    return notify->SetNotificationPositions(2, positions);
}

void KAudioTrack::StreamThreadMain(KAudioTrack* track) {
    if (!track->SetUpNotifications()) {
        track->ready = true;
        return;
    }
    track->stopRequest = false;
    // The first volume is applied before the thread reports ready, so that a SetVolume the
    // caller makes right after PlayStream is never overtaken by it.
    int32_t seenVolume = g_musicVolume;
    track->SetVolume(track->volume);
    track->ready = true;
    // Refills must beat the play cursor, so the feeder asks to run ahead of ordinary threads;
    // asked after the hand-shake, as the desktop's real-time service may take a while to
    // answer, and the caller waits for ready.
    RaiseThreadPriority();
    for (;;) {
        // A change of the global music volume reaches the playing stream from here.
        if (g_musicVolume != seenVolume) {
            seenVolume = g_musicVolume;
            track->SetVolume(track->volume);
        }
        // The cursor passed offset 0: the second half has just been played. A wake-up for a
        // stop refills nothing.
        if (track->halfEvents[0]->Wait(kWaitMs) && !track->stopRequest) {
            track->RefillHalf(1);
            std::this_thread::yield();
        }
        if (track->halfEvents[1]->Wait(kWaitMs) && !track->stopRequest) {
            track->RefillHalf(0);
            std::this_thread::yield();
        }
        if (track->buffer == nullptr || track->stopRequest) {
            return;
        }
        std::this_thread::yield();
    }
}

void KAudioTrack::RefillHalf(uint32_t half) {
    KSoundBuffer* ring = buffer.get();
    if (ring == nullptr) {
        return;
    }
    void* region = nullptr;
    uint32_t regionBytes = 0;
    if (!ring->Lock(half * kHalfBytes, kHalfBytes, 0, &region, &regionBytes)) {
        ring->Restore();
        return;
    }
    auto* bytes = static_cast<char*>(region);
    std::memset(bytes, 0, regionBytes);
    long last = 0;
    if (!endReached) {
        uint32_t filled = 0;
        int section = 0;
        while (filled < regionBytes) {
            last = ov_read(decoder.get(), bytes + filled, static_cast<int>(regionBytes - filled), 0,
                           2, 1, &section);
            if (last <= 0) {
                // Out of music (or a broken stretch of it): start over, or fall silent.
                if (loop) {
                    ov_time_seek(decoder.get(), 0.0);
                    endReached = false;
                } else {
                    endReached = true;
                }
                break;
            }
            filled += static_cast<uint32_t>(last);
        }
    }
    if (last < 0) {
        std::memset(bytes, 0, regionBytes);
    }
    ring->Unlock(region, regionBytes);
    if (endReached) {
        RewindStream();
    }
    ++refills;
}

void KAudioTrack::RewindStream() {
    KSoundBuffer* ring = buffer.get();
    if (ring == nullptr) {
        return;
    }
    ring->Stop();
    FillSilence();
    ov_time_seek(decoder.get(), 0.0);
    ring->SetCurrentPosition(0);
}

size_t KAudioTrack::MemoryRead(void* destination, size_t size, size_t count, void* source) {
    auto* track = static_cast<KAudioTrack*>(source);
    uint64_t bytes = static_cast<uint64_t>(size) * count;
    if (track == nullptr || bytes > INT32_MAX) {
        return static_cast<size_t>(-1);
    }
    // The end is reported once; the read after it starts from the beginning again.
    if (track->readPos >= track->fileSize) {
        track->readPos = 0;
        return 0;
    }
    uint32_t n = std::min(static_cast<uint32_t>(bytes), track->fileSize - track->readPos);
    std::memcpy(destination, track->fileBytes.get() + track->readPos, n);
    track->readPos += n;
    return n;
}

int KAudioTrack::MemorySeek(void* source, int64_t offset, int origin) {
    auto* track = static_cast<KAudioTrack*>(source);
    if (track == nullptr) {
        return -1;
    }
    auto low = static_cast<uint32_t>(offset);
    switch (origin) {
    case SEEK_SET:
        track->readPos = low;
        break;
    case SEEK_CUR:
        track->readPos += low;
        break;
    case SEEK_END:
        track->readPos = track->fileSize + low;
        break;
    default:
        track->readPos = track->fileSize;
        break;
    }
    // Unsigned, so a position before the start lands at the end as well.
    if (track->readPos >= track->fileSize) {
        track->readPos = track->fileSize;
    }
    return 0;
}

// The file's bytes belong to the track, which frees them in Unload.
int KAudioTrack::MemoryClose(void*) {
    return -1;
}

long KAudioTrack::MemoryTell(void* source) {
    auto* track = static_cast<KAudioTrack*>(source);
    return track != nullptr ? static_cast<long>(track->readPos) : -1;
}
