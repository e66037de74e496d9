// Whole sounds: Ogg Vorbis decoded completely to 16-bit PCM, or RIFF WAVE read as it is.
#include "audio/KAudioTrack.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The whole sound into the whole buffer; false when the buffer cannot be locked.
bool CopyIntoBuffer(KSoundBuffer& buffer, const uint8_t* bytes, uint32_t size) {
    void* region = nullptr;
    uint32_t regionBytes = 0;
    if (!buffer.Lock(0, size, kLockEntireBuffer, &region, &regionBytes)) {
        return false;
    }
    std::memcpy(region, bytes, size);
    buffer.Unlock(region, regionBytes);
    return true;
}

// Files are held whole in memory; nothing this game plays comes near this size.
constexpr long kMaxFileBytes = 64L << 20;
// A decoded sample is refused beyond this (about six minutes of 44100 Hz stereo).
constexpr size_t kMaxSampleBytes = 64u << 20;
constexpr int kDecodeStep = 16384;

uint32_t ReadLittle32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

KWaveFormat PcmFormat(const vorbis_info& info) {
    KWaveFormat f{};
    f.formatTag = kWaveFormatPcm;
    f.channels = static_cast<uint16_t>(info.channels);
    f.samplesPerSec = static_cast<uint32_t>(info.rate);
    f.avgBytesPerSec = static_cast<uint32_t>(info.rate * info.channels * 2);
    f.blockAlign = static_cast<uint16_t>(info.channels * 2);
    f.bitsPerSample = 16;
    return f;
}

// Decodes the whole file into one block that grows as needed, first sized from the
// stream's own sample count. The result is exactly the bytes the decoder delivers up to its
// end (or its first error), as a counting pass followed by a decoding pass would give.
uint8_t* DecodeWhole(OggVorbis_File& vf, int channels, uint32_t* decodedBytes) {
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    size_t capacity = kDecodeStep;
    if (total > 0 && static_cast<uint64_t>(total) * channels * 2 <= kMaxSampleBytes) {
        capacity = static_cast<size_t>(total) * channels * 2 + kDecodeStep;
    }
    auto* block = static_cast<uint8_t*>(std::malloc(capacity));
    size_t filled = 0;
    int section = 0;
    while (block != nullptr) {
        if (filled == capacity) {
            if (capacity >= kMaxSampleBytes) {
                break;
            }
            capacity = std::min(capacity * 2, kMaxSampleBytes);
            auto* grown = static_cast<uint8_t*>(std::realloc(block, capacity));
            if (grown == nullptr) {
                break;
            }
            block = grown;
        }
        int ask = static_cast<int>(std::min<size_t>(kDecodeStep, capacity - filled));
        long got = ov_read(&vf, reinterpret_cast<char*>(block + filled), ask, 0, 2, 1, &section);
        if (got <= 0) {
            break;
        }
        filled += static_cast<size_t>(got);
    }
    if (block == nullptr || filled == 0) {
        std::free(block);
        *decodedBytes = 0;
        return nullptr;
    }
    auto* exact = static_cast<uint8_t*>(std::realloc(block, filled));
    *decodedBytes = static_cast<uint32_t>(filled);
    return exact != nullptr ? exact : block;
}

} // namespace

bool KAudioTrack::LoadSample(const char* path, int32_t volumePercent, bool loopSample) {
    isMusic = false;
    StopStreamThread();
    Unload();
    loop = loopSample ? 1 : 0;
    volume = volumePercent;
    ready = true;
    if (std::strstr(path, ".ogg") != nullptr) {
        return DecodeOggSample(path);
    }
    int32_t n = ReadWholeFile(path);
    if (n == 0 || n == -1) {
        return false;
    }
    if (FindWaveChunks(ownedBytes, n) <= 0) {
        Unload();
        return false;
    }
    KSoundBuffer* b = CreateBuffer(dataSize, false);
    if (b == nullptr) {
        Unload();
        return false;
    }
    if (!CopyIntoBuffer(*b, data, dataSize)) {
        Unload();
        return false;
    }
    ready = true;
    return true;
}

bool KAudioTrack::DecodeOggSample(const char* path) {
    Unload();
    OggVorbis_File vf;
    // A file that is not Ogg Vorbis decodes to nothing: the load fails with the track empty.
    if (ov_fopen(path, &vf) != 0) {
        return false;
    }
    vorbis_info* info = ov_info(&vf, -1);
    if (info == nullptr) {
        ov_clear(&vf);
        return false;
    }
    KWaveFormat sampleFormat = PcmFormat(*info);
    uint32_t decoded = 0;
    uint8_t* pcm = DecodeWhole(vf, info->channels, &decoded);
    ov_clear(&vf);
    if (pcm == nullptr) {
        return false;
    }
    format = &sampleFormat;
    KSoundBuffer* b = CreateBuffer(decoded, false);
    format = nullptr;
    if (b == nullptr) {
        std::free(pcm);
        return false;
    }
    ownedBytes = pcm;
    data = pcm;
    dataSize = decoded;
    if (!CopyIntoBuffer(*b, data, dataSize)) {
        Unload();
        return false;
    }
    return true;
}

int32_t KAudioTrack::ReadWholeFile(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return 0;
    }
    long n = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        n = std::ftell(file);
    }
    if (n <= 0 || n > kMaxFileBytes || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return -1;
    }
    std::free(ownedBytes);
    ownedBytes = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(n)));
    if (ownedBytes == nullptr) {
        std::fclose(file);
        return -1;
    }
    // A file that shrank since its size was taken keeps only what could be read.
    size_t got = std::fread(ownedBytes, 1, static_cast<size_t>(n), file);
    std::fclose(file);
    if (got == 0) {
        std::free(ownedBytes);
        ownedBytes = nullptr;
        return -1;
    }
    readPos = 0;
    fileSize = static_cast<uint32_t>(got);
    return static_cast<int32_t>(got);
}

// A byte scan for the first "fmt " and the first "data" tag, not a chunk walk. A tag too
// close to the end to hold what follows it does not count, and a data chunk that claims more
// than the file holds keeps only the bytes present.
int32_t KAudioTrack::FindWaveChunks(const uint8_t* bytes, int32_t length) {
    format = nullptr;
    data = nullptr;
    for (int32_t i = 0; i < length - 5; ++i) {
        const uint8_t* tag = bytes + i;
        if (std::memcmp(tag, "fmt ", 4) == 0 && format == nullptr &&
            length - i - 8 >= static_cast<int32_t>(sizeof(KWaveFormat))) {
            format = reinterpret_cast<const KWaveFormat*>(tag + 8);
        }
        if (std::memcmp(tag, "data", 4) == 0) {
            uint32_t present = length - i >= 8 ? static_cast<uint32_t>(length - i - 8) : 0;
            uint32_t declared = present > 0 ? ReadLittle32(tag + 4) : 0;
            data = present > 0 ? const_cast<uint8_t*>(tag + 8) : nullptr;
            dataSize = declared < present ? declared : present;
            return static_cast<int32_t>(dataSize);
        }
    }
    return -1;
}
