#include "platform/Paths.h"
#include "tests/support/RestoredState.h"

#include <gtest/gtest.h>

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

TEST_F(DataPath, LongPathIsCutTo259Characters) {
    const std::string relative(400, 'a');
    const std::string result = MakeDataPath(relative.c_str());
    ASSERT_EQ(result.size(), 259u);
    EXPECT_EQ(result, ("/opt/pikabo/" + relative).substr(0, 259));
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
