// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/fuzz/FuzzSupport.h"

#include "audio/KAudioTrack.h"
#include "platform/ErrorBox.h"
#include "tests/fuzz/FuzzEntries.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

std::string g_fuzzFolder;

void RemoveFuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(g_fuzzFolder, ignored);
}

// Readers report through the boxes; here every report is dropped unseen.
void IgnoreMessage(const char*, const char*) {}

// Every input is written to a file before it is read, thousands of times a second: a folder
// in memory makes the fuzzers several times faster than one on disk.
const char* FuzzFolderBase() {
    std::error_code ignored;
    if (std::filesystem::is_directory("/dev/shm", ignored) && access("/dev/shm", W_OK) == 0) {
        return "/dev/shm";
    }
    const char* base = std::getenv("TMPDIR");
    return base != nullptr && *base != '\0' ? base : "/tmp";
}

std::shared_ptr<KSoundMixer>& Mixer() {
    static std::shared_ptr<KSoundMixer> mixer = std::make_shared<KSoundMixer>(kOutputRate);
    return mixer;
}

} // namespace

void PrepareFuzzInputs() {
    SetMessageRecorder(IgnoreMessage);
    if (!g_fuzzFolder.empty()) {
        return;
    }
    std::string pattern = std::string(FuzzFolderBase()) + "/pikabo-fuzz-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) != nullptr) {
        g_fuzzFolder = name.data();
        std::atexit(RemoveFuzzFolder);
    }
}

std::string WriteFuzzInput(const char* name, const uint8_t* bytes, size_t size) {
    PrepareFuzzInputs();
    if (g_fuzzFolder.empty()) {
        return {};
    }
    std::string path = g_fuzzFolder + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return {};
    }
    bool written = size == 0 || std::fwrite(bytes, size, 1, file) == 1;
    return std::fclose(file) == 0 && written ? path : std::string();
}

KSoundMixer& FuzzSoundMixer() {
    if (g_soundDevice == nullptr) {
        g_soundDevice = KSoundDevice::OpenOnMixer(Mixer());
    }
    return *Mixer();
}

void MixFuzzFrames(uint32_t frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * kOutputChannels);
    FuzzSoundMixer().Mix(out.data(), frames);
}

void FuzzCheck(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}
