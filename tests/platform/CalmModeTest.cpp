// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's setting for less animation, read from GNOME's settings through schemas and a
// settings file of the test's own, as they are found on a desktop with the key, an older one
// without it and one without GNOME's schemas at all.
#include "platform/CalmMode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

class GnomeAnimations : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/pikabo-calm-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        keyFile = folder + "/keyfile";
    }
    void TearDown() override {
        std::remove(keyFile.c_str());
        rmdir(folder.c_str());
    }

    void WriteSettings(const std::string& text) { std::ofstream(keyFile) << text; }

    std::string folder;
    std::string keyFile;
};

TEST_F(GnomeAnimations, EachDesktopToWhetherItAsksForLessMotion) {
    const std::string withKey = PIKABO_TEST_SCHEMAS "/with-key";
    const std::string withoutKey = PIKABO_TEST_SCHEMAS "/without-key";
    const std::string animationsOff = "[org/gnome/desktop/interface]\nenable-animations=false\n";
    struct Case {
        const char* what;
        std::string schemas;
        std::string settings;
        bool lessMotion;
    };
    const Case cases[] = {
        {"animations turned off", withKey, animationsOff, true},
        {"animations left on", withKey, "[org/gnome/desktop/interface]\nenable-animations=true\n",
         false},
        {"the key never set", withKey, "", false},
        {"the schema without the key", withoutKey, animationsOff, false},
        {"no GNOME schemas", folder, animationsOff, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettings(c.settings);
        EXPECT_EQ(GnomeTurnsAnimationsOff(c.schemas.c_str(), keyFile.c_str()), c.lessMotion);
    }
}

TEST(CalmChoice, TheCommandLineOverridesTheDesktop) {
    EXPECT_TRUE(ChooseCalmMode(KCalmChoice::kCalm));
    EXPECT_FALSE(ChooseCalmMode(KCalmChoice::kNotCalm));
    EXPECT_EQ(ChooseCalmMode(KCalmChoice::kFollowDesktop), DesktopAsksForLessMotion());
}

} // namespace
