// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Whole sounds: Ogg Vorbis decoded completely to 16-bit PCM, or RIFF WAVE read as it is. The
// PCM goes into the sound buffer, which keeps the one copy.
#include "audio/KAudioTrack.h"
#include "audio/OggDecoder.h"
#include "platform/DataFile.h"

#include <algorithm>
#include <cstring>

namespace {

// A decoded sample is refused beyond this (about six minutes of 44100 Hz stereo).
constexpr size_t kMaxSampleBytes = 64u << 20;
constexpr size_t kDecodeStep = 16384;

uint32_t ReadLittle32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Decodes the whole file into one block, sized beforehand from the stream's own sample
// count (with a step to spare for the read that finds the end) and grown only if that count
// was wrong. The result is exactly the bytes the decoder delivers up to its end (or its first
// error), as a counting pass followed by a decoding pass would give.
std::vector<uint8_t> DecodeWhole(OggVorbis_File& vf, int channels) {
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    std::vector<uint8_t> pcm;
    if (total > 0 && static_cast<uint64_t>(total) * channels * 2 <= kMaxSampleBytes) {
        pcm.reserve(static_cast<size_t>(total) * channels * 2 + kDecodeStep);
    }
    int section = 0;
    for (;;) {
        const size_t filled = pcm.size();
        size_t ask = std::min(kDecodeStep, kMaxSampleBytes - filled);
        if (pcm.capacity() > filled) {
            ask = std::min(ask, pcm.capacity() - filled);
        }
        if (ask == 0) {
            break;
        }
        pcm.resize(filled + ask);
        const long got = ov_read(&vf, reinterpret_cast<char*>(pcm.data() + filled),
                                 static_cast<int>(ask), 0, 2, 1, &section);
        pcm.resize(filled + static_cast<size_t>(std::max(got, 0L)));
        if (got <= 0) {
            break;
        }
    }
    if (pcm.capacity() - pcm.size() > kDecodeStep) {
        pcm.shrink_to_fit();
    }
    return pcm;
}

} // namespace

// Any track may be loaded again: a stream playing in it is stopped and whatever it held goes
// first, so that the decode step finds it empty.
bool KAudioTrack::LoadSample(const char* path, int32_t volumePercent, bool loopSample) {
    StopStreamThread();
    Unload();
    DecodeSample(path, volumePercent, loopSample);
    return AdoptDecodedSample();
}

// May run on a thread of its own, so it stops and frees nothing: a track holding anything may
// be in use elsewhere (its feeding thread, the mixer) and is refused.
bool KAudioTrack::DecodeSample(const char* path, int32_t volumePercent, bool loopSample) {
    if (!HoldsNothing()) {
        return false;
    }
    isMusic = false;
    loop = loopSample ? 1 : 0;
    volume = volumePercent;
    ready = true;
    decoded = std::strstr(path, ".ogg") != nullptr ? DecodeOggSample(path) : ReadWaveSample(path);
    return decoded;
}

bool KAudioTrack::AdoptDecodedSample() {
    const bool made =
        decoded && CreateSampleBuffer(decodedFormat, std::move(decodedPcm)) != nullptr;
    decoded = false;
    decodedPcm = {};
    return made;
}

// Without a format chunk before the data there is nothing to create a buffer from.
bool KAudioTrack::ReadWaveSample(const char* path) {
    const int32_t n = ReadWholeFile(path);
    if (n == 0 || n == -1) {
        return false;
    }
    KWaveChunks chunks;
    const bool found = FindWaveChunks(fileBytes.get(), n, chunks) > 0 && chunks.hasFormat;
    if (found) {
        decodedFormat = chunks.format;
        decodedPcm.assign(chunks.data, chunks.data + chunks.dataSize);
    }
    // The buffer will hold the sound; the file is not kept beside it.
    fileBytes.reset();
    readPos = 0;
    fileSize = 0;
    return found;
}

// The file is read whole and decoded from memory, through the same reader as music.
bool KAudioTrack::DecodeOggSample(const char* path) {
    if (ReadWholeFile(path) <= 0) {
        return false;
    }
    KDecoder sample = OpenDecoder();
    // A file that is not Ogg Vorbis decodes to nothing: the load fails with the track empty.
    vorbis_info* info = sample != nullptr ? ov_info(sample.get(), -1) : nullptr;
    if (info != nullptr) {
        decodedFormat =
            Pcm16Format(static_cast<uint16_t>(info->channels), static_cast<uint32_t>(info->rate));
        decodedPcm = DecodeWhole(*sample, info->channels);
    }
    sample.reset();
    fileBytes.reset();
    readPos = 0;
    fileSize = 0;
    return !decodedPcm.empty();
}

// 0 when the file cannot be opened (or is no regular file), -1 when it is empty or cannot be
// held; a file that shrank while it was read keeps what could be read.
int32_t KAudioTrack::ReadWholeFile(const char* path) {
    KFileBytes file = ReadDataFile(path);
    if (file.result == KFileRead::Missing) {
        return 0;
    }
    if (file.size == 0 || (file.result != KFileRead::Whole && file.result != KFileRead::Short)) {
        return -1;
    }
    fileBytes = std::move(file.bytes);
    readPos = 0;
    fileSize = static_cast<uint32_t>(file.size);
    return static_cast<int32_t>(file.size);
}

// A byte scan for the first "fmt " and the first "data" tag, not a chunk walk. A tag too
// close to the end to hold what follows it does not count, and a data chunk that claims more
// than the file holds keeps only the bytes present.
int32_t KAudioTrack::FindWaveChunks(const uint8_t* bytes, int32_t length, KWaveChunks& found) {
    found = {};
    for (int32_t i = 0; i < length - 5; ++i) {
        const uint8_t* tag = bytes + i;
        if (std::memcmp(tag, "fmt ", 4) == 0 && !found.hasFormat &&
            length - i - 8 >= static_cast<int32_t>(kWaveFormatBytes)) {
            found.format = ReadWaveFormat(tag + 8);
            found.hasFormat = true;
        }
        if (std::memcmp(tag, "data", 4) == 0) {
            const uint32_t present = length - i >= 8 ? static_cast<uint32_t>(length - i - 8) : 0;
            const uint32_t declared = present > 0 ? ReadLittle32(tag + 4) : 0;
            found.data = present > 0 ? tag + 8 : nullptr;
            found.dataSize = std::min(declared, present);
            return static_cast<int32_t>(found.dataSize);
        }
    }
    return -1;
}
