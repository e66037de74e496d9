// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound readers: a WAV sample (the tag scan), an Ogg Vorbis sample decoded whole, and
// streamed music read through the in-memory reader callbacks and refilled half by half.
#include "audio/KAudioTrack.h"
#include "tests/fuzz/FuzzEntries.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTrackProbe.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kMixFrames = 1024;
// Enough refills to run a short piece of music to its end and around its wrap, few enough
// that an input claiming hours of music stays quick.
constexpr int kRefills = 24;

// The buffer's bytes, read back through a lock of the whole buffer.
std::vector<uint8_t> HeldBytes(KSoundBuffer& buffer) {
    void* region = nullptr;
    uint32_t size = 0;
    FuzzCheck(buffer.Lock(0, 0, kLockEntireBuffer, &region, &size), "a sample's buffer is locked");
    std::vector<uint8_t> bytes(static_cast<uint8_t*>(region), static_cast<uint8_t*>(region) + size);
    buffer.Unlock(region, size);
    return bytes;
}

// A loaded sample: the buffer holds it alone (the file is not kept), and it plays, is lost
// and restored, and plays again.
void PlaySample(KAudioTrack& track) {
    KSoundBuffer* buffer = KAudioTrackProbe::Buffer(track);
    FuzzCheck(buffer != nullptr && buffer->Bytes() > 0, "a loaded sample has no buffer");
    FuzzCheck(!KAudioTrackProbe::HoldsFile(track), "a loaded sample keeps its file");
    track.Play();
    MixFuzzFrames(kMixFrames);
    buffer->Lose();
    track.Play();
    track.Play();
    MixFuzzFrames(kMixFrames);
    track.IsPlaying();
    track.Stop();
}

// The reader's promises: a read never delivers more than asked or more than is left, the
// read after the end starts over, a seek never leaves the file, tell tells the position.
void CheckReaderPosition(KAudioTrack& track) {
    FuzzCheck(KAudioTrackProbe::ReadPos(track) <= KAudioTrackProbe::FileSize(track),
              "the reader's position left the file");
    FuzzCheck(KAudioTrackProbe::Tell(track) == long(KAudioTrackProbe::ReadPos(track)),
              "tell differs from the reader's position");
}

// Drives the reader callbacks with requests the decoder never makes, taken from the input
// itself: odd sizes, huge counts, negative and far offsets, unknown origins.
void ReplayReaderRequests(KAudioTrack& track, const uint8_t* bytes, size_t size) {
    std::vector<uint8_t> scratch(4096);
    const uint32_t fileSize = KAudioTrackProbe::FileSize(track);
    for (size_t i = 0; i + 4 < size && i < 256; i += 5) {
        const uint32_t value = bytes[i + 1] | (bytes[i + 2] << 8) | (bytes[i + 3] << 16) |
                               (uint32_t(bytes[i + 4]) << 24);
        switch (bytes[i] % 4) {
        case 0: {
            const uint32_t before = KAudioTrackProbe::ReadPos(track);
            const size_t count = value % (scratch.size() + 1);
            const size_t got = KAudioTrackProbe::Read(track, scratch.data(), 1, count);
            FuzzCheck(got <= count && got <= fileSize - before, "a read delivered too much");
            if (before == fileSize) {
                FuzzCheck(got == 0 && KAudioTrackProbe::ReadPos(track) == 0,
                          "the read after the end did not start over");
            }
            break;
        }
        case 1:
            // Requests beyond 2 GiB are refused without touching the destination.
            FuzzCheck(KAudioTrackProbe::Read(track, nullptr, size_t(value) | 0x80000000u, 2) ==
                          size_t(-1),
                      "an oversized read was not refused");
            break;
        case 2: {
            const int64_t offset = int64_t(int32_t(value)) * ((bytes[i] & 4) ? 65536 : 1);
            FuzzCheck(KAudioTrackProbe::Seek(track, offset, (bytes[i] >> 3) % 5) == 0,
                      "a seek failed");
            break;
        }
        default:
            FuzzCheck(KAudioTrackProbe::Close(track) == -1, "close claimed to close");
            break;
        }
        CheckReaderPosition(track);
    }
}

// Refills alternate halves as the feeding thread does while the mixer plays the ring.
void RefillStream(KAudioTrack& track, bool loop) {
    KAudioTrackProbe::SetLoop(track, loop);
    KAudioTrackProbe::RewindStream(track);
    if (KSoundBuffer* ring = KAudioTrackProbe::Buffer(track)) {
        ring->Play(kPlayLooping);
    }
    for (int i = 0; i < kRefills; ++i) {
        KAudioTrackProbe::RefillHalf(track, uint32_t(i & 1));
        CheckReaderPosition(track);
        MixFuzzFrames(kMixFrames);
        if (!loop && KAudioTrackProbe::EndReached(track)) {
            break;
        }
    }
}

} // namespace

void FuzzWavInput(const uint8_t* bytes, size_t size) {
    std::string path = WriteFuzzInput("input.wav", bytes, size);
    if (path.empty()) {
        return;
    }
    FuzzSoundMixer();
    KAudioTrack track;
    if (track.LoadSample(path.c_str(), 100, size % 2 == 1)) {
        // Exactly the data chunk the scan finds in the file, no byte from beyond its end.
        KWaveChunks chunks;
        FuzzCheck(KAudioTrackProbe::FindWaveChunks(bytes, size, chunks) > 0,
                  "a sample loaded from a file without data");
        const std::vector<uint8_t> held = HeldBytes(*KAudioTrackProbe::Buffer(track));
        FuzzCheck(held.size() == chunks.dataSize &&
                      std::equal(held.begin(), held.end(), chunks.data),
                  "a sample's buffer does not hold its data chunk");
        PlaySample(track);
    }
}

void FuzzOggSampleInput(const uint8_t* bytes, size_t size) {
    std::string path = WriteFuzzInput("input.ogg", bytes, size);
    if (path.empty()) {
        return;
    }
    FuzzSoundMixer();
    KAudioTrack track;
    if (track.LoadSample(path.c_str(), 100, false)) {
        PlaySample(track);
    }
}

void FuzzStreamInput(const uint8_t* bytes, size_t size) {
    std::string path = WriteFuzzInput("music.ogg", bytes, size);
    if (path.empty()) {
        return;
    }
    FuzzSoundMixer();
    KAudioTrack track;
    if (track.LoadStream(path.c_str())) {
        CheckReaderPosition(track);
        RefillStream(track, false);
        RefillStream(track, true);
    }
    if (KAudioTrackProbe::FileSize(track) > 0) {
        ReplayReaderRequests(track, bytes, size);
    }
}
