// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's own pictures all load through KGraphic without a single report.
#include "tests/graphics/TestPictures.h"

#include "platform/Paths.h"

#include <filesystem>

namespace {

TEST_F(GraphicsTest, EveryDataPictureLoadsSilently) {
    const std::filesystem::path folder = MakeDataPath("data");
    // A missing gfx folder skips the test rather than failing it, so a checkout without the game's
    // data still passes.
    if (!std::filesystem::exists(folder / "gfx")) {
        GTEST_SKIP() << "no pictures in the data folder";
    }
    int loaded = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().string();
        // The comparison is case-sensitive, so a name ending in .TGA is passed over.
        if (entry.path().extension() != ".tga" && entry.path().extension() != ".jpg") {
            continue;
        }
        KGraphic picture;
        EXPECT_TRUE(picture.LoadPicture(path.c_str(), true, false, true)) << path;
        EXPECT_GT(picture.GetWidth(), 0) << path;
        ++loaded;
    }
    // Without this count a folder holding no matching file would pass, since no check inside the
    // loop would have run.
    EXPECT_GT(loaded, 0);
    EXPECT_EQ(RecordedPairs(), KMessages{});
}

TEST_F(GraphicsTest, DriverPageComesOut640By480) {
    const char* path = MakeDataPath("data\\page1.jpg");
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << "no driver page in the data folder";
    }
    KGraphic page;
    ASSERT_TRUE(page.LoadPicture(path, true, false, true));
    EXPECT_EQ(page.GetWidth(), 640);
    EXPECT_EQ(page.GetHeight(), 480);
    // The texture is wider than the picture: 640 lies between the powers of two 512 and 1024, and
    // the larger one is expected.
    EXPECT_EQ(page.GetTextureWidth(), 1024);
}

} // namespace
