// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The files the game shows in the player's language: the help pages the dialog's Help
// opens, the driver help page and the driver page's picture come from the language's own
// folder, and a file no language has is the English one.
#include "platform/Paths.h"
#include "platform/Translation.h"
#include "shell/MissingDriverPage.h"
#include "shell/StartupDialog.h"
#include "tests/support/LanguageScope.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "data/help/fr/index.html" for French, "data/help/index.html" for English.
std::string InLanguage(const std::string& folder, const std::string& name,
                       const std::string& language) {
    return folder + (language == "en" ? "" : language + "/") + name;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class LanguageFilesTest : public testing::TestWithParam<std::string> {};

} // namespace

TEST_P(LanguageFilesTest, HelpDriverPageAndPictureComeInTheLanguage) {
    const std::string language = GetParam();
    KLanguageScope scope(language.c_str());
    ASSERT_TRUE(scope.Ready()) << "the C.UTF-8 locale is missing";
    EXPECT_EQ(TranslationLanguage(), language == "en" ? "" : language)
        << "the catalog of " << language << " was not found in locale/ beside the test";

    InstallRecorders();
    ShowHelp();
    ASSERT_EQ(RecordedDocuments().size(), 1u);
    const std::string help = InLanguage("/data/help/", "index.html", language);
    EXPECT_TRUE(EndsWith(RecordedDocuments()[0].path, help))
        << RecordedDocuments()[0].path << " is not " << help;

    const std::string drivers = InLanguage("/data/help/", "drivers.html", language);
    const std::string address = GetDriverDownloadAddress("");
    EXPECT_TRUE(EndsWith(address, drivers)) << address << " is not " << drivers;

    const std::string page = InLanguage("/data/", "page1.jpg", language);
    const std::string picture = LocalizedDataPath("data\\page1.jpg");
    EXPECT_TRUE(EndsWith(picture, page)) << picture << " is not " << page;

    // The pictures of the games carry no words: every language shows the English file.
    EXPECT_EQ(LocalizedDataPath("data\\gfx\\arrow.tga"), MakeDataPath("data\\gfx\\arrow.tga"));
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, LanguageFilesTest, testing::ValuesIn(TestLanguages()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });
