// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DataFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Checks how ReadDataFile classifies what it finds at a path, and which size and bytes come with
// each result. The fixture makes a fresh folder with mkdtemp, the test fills it with files and
// reads them back, and TearDown removes the folder with its contents.
class DataFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/pikabo-datafile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
};

TEST_F(DataFileTest, ReadsARegularFileWholeAndRefusesTheRest) {
    const fs::path whole = folder / "whole.bin";
    std::ofstream(whole, std::ios::binary) << "pihs and more";
    const fs::path empty = folder / "empty.bin";
    std::ofstream(empty, std::ios::binary).flush();
    // A sparse file one byte beyond the limit takes no room on the disk.
    const fs::path huge = folder / "huge.bin";
    std::ofstream(huge, std::ios::binary).flush();
    fs::resize_file(huge, kMaxDataFileBytes + 1);
    // The target is a bare file name, which resolves against the link's own folder, so it leads to
    // whole.bin.
    fs::create_symlink(whole.filename(), folder / "link.bin");

    const struct {
        fs::path path;
        KFileRead result;
        size_t size;
    } cases[] = {
        {whole, KFileRead::Whole, 13},
        {folder / "link.bin", KFileRead::Whole, 13},
        {empty, KFileRead::Empty, 0},
        {huge, KFileRead::TooLarge, 0},
        {folder / "missing.bin", KFileRead::Missing, 0},
        {folder, KFileRead::Missing, 0},
    };
    for (const auto& c : cases) {
        const KFileBytes file = ReadDataFile(c.path.c_str());
        EXPECT_EQ(file.result, c.result) << c.path;
        EXPECT_EQ(file.size, c.size) << c.path;
        // Bytes are expected only with Whole; an empty, oversized or missing file, or a folder,
        // must give null.
        EXPECT_EQ(file.bytes != nullptr, c.result == KFileRead::Whole) << c.path;
    }
    const KFileBytes file = ReadDataFile(whole.c_str());
    ASSERT_EQ(file.size, 13u);
    // Compares exactly 13 bytes, the text's length without the terminating zero, which the stream
    // did not write.
    EXPECT_EQ(std::memcmp(file.bytes.get(), "pihs and more", 13), 0);
}

} // namespace
