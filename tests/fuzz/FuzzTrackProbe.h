// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The fuzz programs' view into a track, through the friend door KAudioTrack keeps for its
// tests. The fuzz sources never link the sound tests' support library, whose probe of the
// same name serves those tests.
#pragma once

#include "audio/KAudioTrack.h"

class KAudioTrackProbe {
  public:
    static KSoundBuffer* Buffer(KAudioTrack& t) { return t.buffer.get(); }
    static bool HoldsFile(KAudioTrack& t) { return t.fileBytes != nullptr; }
    static uint32_t FileSize(KAudioTrack& t) { return t.fileSize; }
    static int32_t FindWaveChunks(const uint8_t* bytes, size_t size, KWaveChunks& found) {
        return KAudioTrack::FindWaveChunks(bytes, static_cast<int32_t>(size), found);
    }
    static uint32_t ReadPos(KAudioTrack& t) { return t.readPos; }
    static bool EndReached(KAudioTrack& t) { return t.endReached; }

    // The stream's refills as its feeding thread makes them, without the thread.
    static void SetLoop(KAudioTrack& t, bool on) { t.loop = on ? 1 : 0; }
    static void RefillHalf(KAudioTrack& t, uint32_t half) { t.RefillHalf(half); }
    static void RewindStream(KAudioTrack& t) { t.RewindStream(); }

    static size_t Read(KAudioTrack& t, void* dst, size_t size, size_t count) {
        return KAudioTrack::MemoryRead(dst, size, count, &t);
    }
    static int Seek(KAudioTrack& t, int64_t offset, int origin) {
        return KAudioTrack::MemorySeek(&t, offset, origin);
    }
    static long Tell(KAudioTrack& t) { return KAudioTrack::MemoryTell(&t); }
    static int Close(KAudioTrack& t) { return KAudioTrack::MemoryClose(&t); }
};
