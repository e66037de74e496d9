// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/audio/AudioTestSupport.h"

#include "audio/OggDecoder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <unistd.h>

namespace {

// Builds sound inputs for tests and reads results back as samples: a sine is synthesised, then
// either encoded by the external oggenc or wrapped in a WAV header in memory. Files normally go
// into one folder per process, whose path is kept here from first use until the exit handler
// removes it. Other helpers drive a mixer by hand, copy a buffer out under its lock and poll the
// kernel's thread list.
std::string g_tempFolder;

void RemoveTempFolder() {
    // The error_code overload reports failure without throwing; an exception leaving an exit
    // handler would terminate the program.
    std::error_code ignored;
    std::filesystem::remove_all(g_tempFolder, ignored);
}

} // namespace

std::string TempAudioPath(const std::string& name) {
    if (g_tempFolder.empty()) {
        char pattern[] = "/tmp/pikabo-audio-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            // g_tempFolder stays empty here, so the next call tries to make the folder again.
            return "/tmp/pikabo-audio-" + name;
        }
        g_tempFolder = pattern;
        // Reached once, since later calls find the folder set.
        std::atexit(RemoveTempFolder);
    }
    return g_tempFolder + "/" + name;
}

std::vector<int16_t> SineWave(uint32_t frames, int channels, uint32_t rate, double frequency,
                              double amplitude) {
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i) {
        // The phase comes from the frame index, so no rounding error builds up: 441 Hz at 44100
        // repeats every 100 frames, from 0 at frame 0 to the peak at frame 25. The amplitude must
        // fit in 16 bits.
        double v = amplitude * std::sin(2.0 * M_PI * frequency * i / rate);
        for (int c = 0; c < channels; ++c) {
            pcm[static_cast<size_t>(i) * channels + c] = static_cast<int16_t>(std::lround(v));
        }
    }
    return pcm;
}

bool EncodeOgg(const std::string& path, const std::vector<int16_t>& pcm, int channels,
               uint32_t rate) {
    std::string raw = path + ".raw";
    std::vector<uint8_t> bytes(pcm.size() * 2);
    // The samples keep the machine's byte order, which has to match the little-endian input that
    // --raw-endianness 0 announces.
    std::memcpy(bytes.data(), pcm.data(), bytes.size());
    if (!WriteBytes(raw, bytes)) {
        return false;
    }
    std::string command = "oggenc -Q -r -B 16 -C " + std::to_string(channels) + " -R " +
                          std::to_string(rate) + " --raw-endianness 0 -q 4 -o '" + path + "' '" +
                          raw + "'";
    int result = std::system(command.c_str());
    // The raw input goes whether or not the encoder succeeded.
    std::remove(raw.c_str());
    return result == 0;
}

std::string MakeToneOgg(const std::string& name, uint32_t frames, int channels, uint32_t rate,
                        double amplitude) {
    std::string path = TempAudioPath(name);
    // An existing file is reused by name alone, so each name must stand for one set of tone
    // parameters.
    if (access(path.c_str(), R_OK) == 0) {
        return path;
    }
    return EncodeOgg(path, SineWave(frames, channels, rate, 441.0, amplitude), channels, rate)
               ? path
               : std::string();
}

std::vector<int16_t> DecodeOggPlain(const std::string& path) {
    std::vector<int16_t> pcm;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        return pcm;
    }
    char block[4096];
    int section = 0;
    long got;
    // Asks for little-endian, 2-byte, signed samples. The result counts bytes, hence the halving
    // below; 0 is the end and a negative value an error, and both keep what was decoded so far.
    while ((got = ov_read(&vf, block, sizeof block, 0, 2, 1, &section)) > 0) {
        size_t at = pcm.size();
        pcm.resize(at + static_cast<size_t>(got) / 2);
        std::memcpy(pcm.data() + at, block, static_cast<size_t>(got));
    }
    ov_clear(&vf);
    return pcm;
}

namespace {

// Lowest byte first, as RIFF needs: 44100 becomes 44 AC 00 00 in hex.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(tag[i]));
    }
}

} // namespace

std::vector<uint8_t> WavBytes(int channels, uint32_t rate, const std::vector<int16_t>& pcm) {
    std::vector<uint8_t> out;
    uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    PutTag(out, "RIFF");
    // The size excludes the first 8 bytes: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // header, then the samples. 8820 samples give 17640 + 36 = 17676.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, kWaveFormatPcm);
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, rate);
    Put32(out, rate * channels * 2);
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : pcm) {
        Put16(out, static_cast<uint16_t>(s));
    }
    return out;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    // Writing nothing makes fwrite return 0, so empty input is accepted without calling it.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, f) == 1;
    // fclose comes first in the expression so that the file is closed even after a failed write;
    // it also reports errors in flushing buffered bytes.
    return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> BufferBytes(KSoundBuffer* buffer) {
    void* region = nullptr;
    uint32_t bytes = 0;
    if (buffer == nullptr || !buffer->Lock(0, 0, kLockEntireBuffer, &region, &bytes)) {
        return {};
    }
    // Copied before the unlock, while the region may still be read.
    std::vector<uint8_t> copy(static_cast<uint8_t*>(region), static_cast<uint8_t*>(region) + bytes);
    buffer->Unlock(region, bytes);
    return copy;
}

std::vector<int16_t> MixFrames(KSoundMixer& mixer, uint32_t frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    mixer.Mix(out.data(), frames);
    return out;
}

std::shared_ptr<KSoundMixer> InstallManualDevice(KMixOutput output) {
    auto mixer = std::make_shared<KSoundMixer>(kOutputRate, output);
    // The device and the caller share this mixer, so MixFrames on the returned pointer pulls what
    // the tracks play.
    g_soundDevice = KSoundDevice::OpenOnMixer(mixer);
    return mixer;
}

int CountThreads() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir)) {
            // Skips "." and ".."; the other entries are one per thread.
            count += entry->d_name[0] != '.' ? 1 : 0;
        }
        closedir(dir);
    }
    return count;
}

namespace {

// On a loaded machine an ending thread may stay listed for a while after its join.
int CountThreadsOnce(const std::function<bool(int)>& settled) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int count = CountThreads();
    // On timeout the last count is returned as it is, so the caller's check fails showing the real
    // number.
    while (!settled(count) && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        count = CountThreads();
    }
    return count;
}

} // namespace

int CountThreadsSettled(int expected) {
    // Only equality settles it: a count below expected also keeps waiting.
    return CountThreadsOnce([expected](int count) { return count == expected; });
}

int CountThreadsAtMost(int most) {
    return CountThreadsOnce([most](int count) { return count <= most; });
}

void KAudioTrackProbe::HoldFile(KAudioTrack& t, const std::vector<uint8_t>& bytes) {
    // The track owns this copy, so the caller's vector may go; reading restarts at the first byte.
    t.fileBytes = std::make_unique<uint8_t[]>(bytes.size());
    std::memcpy(t.fileBytes.get(), bytes.data(), bytes.size());
    t.fileSize = static_cast<uint32_t>(bytes.size());
    t.readPos = 0;
}
