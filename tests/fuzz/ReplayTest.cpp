// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Replays every seed of the fuzz corpora and every fixture a fuzzer found through the fuzz
// entries, in the ordinary build and under the sanitizers, so that a fault once fixed stays
// fixed without a fuzzer run.
#include "tests/fuzz/FuzzEntries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct KFuzzTarget {
    const char* name;
    void (*entry)(const uint8_t*, size_t);
};

void PrintTo(const KFuzzTarget& target, std::ostream* out) {
    *out << target.name;
}

const KFuzzTarget kTargets[] = {
    {"tga", FuzzTgaInput},       {"jpeg", FuzzJpegInput},
    {"wav", FuzzWavInput},       {"ogg_sample", FuzzOggSampleInput},
    {"stream", FuzzStreamInput},
};

std::vector<fs::path> FilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    return files;
}

std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzReplayTest : public ::testing::TestWithParam<KFuzzTarget> {
  protected:
    void SetUp() override { PrepareFuzzInputs(); }

    void Replay(const fs::path& folder) {
        for (const fs::path& file : FilesUnder(folder)) {
            SCOPED_TRACE(file.string());
            std::vector<uint8_t> bytes = ReadAll(file);
            GetParam().entry(bytes.data(), bytes.size());
        }
    }
};

TEST_P(FuzzReplayTest, SeedCorpusRunsCleanly) {
    const fs::path folder = fs::path(PIKABO_FUZZ_SOURCE_DIR) / "corpus" / GetParam().name;
    ASSERT_FALSE(FilesUnder(folder).empty()) << "no seeds in " << folder;
    Replay(folder);
}

TEST_P(FuzzReplayTest, FoundFaultsStayFixed) {
    const fs::path folder = fs::path(PIKABO_FUZZ_SOURCE_DIR) / "regressions" / GetParam().name;
    if (FilesUnder(folder).empty()) {
        GTEST_SKIP() << "no fault found by this fuzzer yet";
    }
    Replay(folder);
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzReplayTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
