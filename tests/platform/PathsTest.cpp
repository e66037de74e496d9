// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Paths.h"
#include "tests/support/RestoredState.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

class DataPath : public ::testing::Test {
  protected:
    void SetUp() override {
        restored.Keep(g_exeFolder);
        std::strcpy(g_exeFolder, "/opt/pikabo");
    }
    KRestoredState restored;
};

TEST_F(DataPath, SeparatorsAndOneLeadingSeparator) {
    struct Case {
        const char* relative;
        const char* expected;
    };
    const Case cases[] = {
        {"data\\gfx\\arrow.tga", "/opt/pikabo/data/gfx/arrow.tga"},
        {"data/gfx/arrow.tga", "/opt/pikabo/data/gfx/arrow.tga"},
        {"/data/gfx/arrow.tga", "/opt/pikabo/data/gfx/arrow.tga"},
        {"\\data\\gfx\\arrow.tga", "/opt/pikabo/data/gfx/arrow.tga"},
        {":data\\page1.jpg", "/opt/pikabo/data/page1.jpg"},
        // Only one leading separator is dropped: the second one doubles the separator.
        {"\\\\data\\audio\\a.ogg", "/opt/pikabo//data/audio/a.ogg"},
        {"//data", "/opt/pikabo//data"},
        {"", "/opt/pikabo/"},
        {"data/mixed\\sep/x.tga", "/opt/pikabo/data/mixed/sep/x.tga"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(MakeDataPath(c.relative), c.expected) << "relative path " << c.relative;
    }
}

// Linux allows paths of PATH_MAX characters, far beyond the 260 of old.
TEST_F(DataPath, LongFoldersAndPathsUpToTheSystemsLimit) {
    const std::string folder = "/opt/" + std::string(300, 'f');
    std::strcpy(g_exeFolder, folder.c_str());
    EXPECT_EQ(std::string(MakeDataPath("data\\audio\\ingame03.ogg")),
              folder + "/data/audio/ingame03.ogg");
    // Beyond the limit the path is cut short, keeping its terminator.
    const std::string relative(PATH_MAX, 'a');
    const std::string result = MakeDataPath(relative.c_str());
    ASSERT_EQ(result.size(), size_t(PATH_MAX - 1));
    EXPECT_EQ(result, (folder + "/" + relative).substr(0, PATH_MAX - 1));
}

// Only the relative path's separators change: a '\\' in the folder's own name is a character
// of that name on Linux.
TEST_F(DataPath, FolderNameIsTakenAsItIs) {
    const struct {
        const char* folder;
        const char* relative;
        const char* expected;
    } cases[] = {
        {"/home/ann/Pika\\bo", "data\\gfx\\arrow.tga", "/home/ann/Pika\\bo/data/gfx/arrow.tga"},
        {"/opt/games.tga", "data/page1.jpg", "/opt/games.tga/data/page1.jpg"},
        {"/a\\b\\", "\\data\\x", "/a\\b\\/data/x"},
    };
    for (const auto& c : cases) {
        std::strcpy(g_exeFolder, c.folder);
        EXPECT_STREQ(MakeDataPath(c.relative), c.expected) << c.folder;
    }
}

TEST_F(DataPath, NextCallOverwritesTheResult) {
    const char* first = MakeDataPath("data/one.tga");
    const char* second = MakeDataPath("data/two.tga");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "/opt/pikabo/data/two.tga");
}

TEST(DataFolder, IsTheExecutablesFolder) {
    KRestoredState restored;
    restored.Keep(g_exeFolder);
    g_exeFolder[0] = '\0';
    char exe[kMaxPath] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    const std::string exePath = exe;
    const std::string folder = exePath.substr(0, exePath.rfind('/'));
    // The first call finds the folder by itself.
    EXPECT_EQ(std::string(MakeDataPath("data\\gfx")), folder + "/data/gfx");
    EXPECT_STREQ(g_exeFolder, folder.c_str());
}

} // namespace
