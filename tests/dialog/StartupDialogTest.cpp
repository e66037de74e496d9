// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/StartupDialog.h"
#include "resources/DialogIntro.h"
#include "shell/Scene.h"
#include "tests/support/TestSupport.h"

#include "platform/OpenDocument.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// One control command and what it must lead to. The result counts only when closes is true, and
// music only when setsMusic is true; in other rows they are fillers that the test does not
// compare.
struct CommandCase {
    int16_t id;
    bool ticked;
    bool closes;
    int result;
    bool setsMusic;
    uint8_t music;
    bool help;
};

} // namespace

TEST(StartupDialog, CommandTable) {
    // Ok and Quit both store the music choice and differ only in the result, 1 or 0. The box says
    // no music, so a ticked box gives music 0.
    const CommandCase cases[] = {
        {kIdOk, false, true, 1, true, 1, false},
        {kIdOk, true, true, 1, true, 0, false},
        {kIdQuit, false, true, 0, true, 1, false},
        {kIdQuit, true, true, 0, true, 0, false},
        {kIdHelp, true, false, 0, false, 1, true},
        {2, false, false, 0, false, 1, false},         // Escape's cancel command
        {kIdNoMusic, true, false, 0, false, 1, false}, // ticking the box
        {0, false, false, 0, false, 1, false},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << c.id << " ticked " << c.ticked);
        KStartupCommand command = DecideStartupCommand(c.id, c.ticked);
        EXPECT_EQ(command.closes, c.closes);
        if (c.closes) {
            EXPECT_EQ(command.result, c.result);
        }
        EXPECT_EQ(command.setsMusic, c.setsMusic);
        if (c.setsMusic) {
            EXPECT_EQ(command.musicEnabled, c.music);
        }
        EXPECT_EQ(command.opensHelp, c.help);
    }
}

TEST(StartupDialog, DialogUnitsConvertWithTheFontsBaseUnits) {
    // Horizontal units are quarters of the base width and vertical ones eighths of the base
    // height. Fractions are dropped: rounding would turn the left edge's 7.5 into 8.
    KDialogRect r = DialogUnitsToPixels({5, 10, 165, 130}, {6, 13});
    EXPECT_EQ(r.left, 7);    // 5 * 6 / 4 = 7.5
    EXPECT_EQ(r.top, 16);    // 10 * 13 / 8 = 16.25
    EXPECT_EQ(r.right, 247); // 165 * 6 / 4 = 247.5
    // 130 * 13 / 8 = 211.25.
    EXPECT_EQ(r.bottom, 211);
}

TEST(StartupDialog, SizedFromCaptionAndCentredOnTheDesktop) {
    // 230 x (120 + 19) dialog units: 345 x 225 pixels with 6 x 13 base units.
    KDialogPlacement p = PlaceStartupDialog({6, 13}, 19, 1024, 768);
    EXPECT_EQ(p.width, 345);
    // The caption is added before the conversion: 139 * 13 / 8 = 225.875, cut to 225.
    EXPECT_EQ(p.height, 225);
    EXPECT_EQ(p.x, 339); // (1024 - 345) / 2 truncates
    // (768 - 225) / 2 = 271.5, cut to 271.
    EXPECT_EQ(p.y, 271);
    // A desktop smaller than the dialog gives negative corners; they are not clamped to 0, so the
    // dialog stays centred and hangs over each edge.
    KDialogPlacement tiny = PlaceStartupDialog({6, 13}, 19, 300, 200);
    EXPECT_EQ(tiny.x, -22); // (300 - 345) / 2 truncates toward zero
    EXPECT_EQ(tiny.y, -12);
}

TEST(StartupDialog, TemplateMatchesTheControlTable) {
    const KDialogTemplate& t = GetDialogIntroTemplate();
    EXPECT_STREQ(t.title, "Welcome to Pikabo !");
    ASSERT_EQ(t.controlCount, 6);
    // The first tab stop takes the focus: the check box, then Ok, Quit, Help.
    std::string order;
    // The order of the control array is the tab order, so moving an entry in the template changes
    // this string.
    for (int i = 0; i < t.controlCount; ++i) {
        if (t.controls[i].tabStop) {
            order += std::to_string(t.controls[i].id) + " ";
        }
    }
    EXPECT_EQ(order, "118 102 103 107 ");
    EXPECT_EQ(t.picture.width, 150);
    EXPECT_EQ(t.picture.height, 109);
}

// The address line shows the configured site, nothing at all when none is (the default);
// never a placeholder.
TEST(StartupDialog, AddressLineShowsOnlyTheConfiguredSite) {
    const KDialogTemplate& t = GetDialogIntroTemplate();
    const KDialogControl* line = nullptr;
    for (int i = 0; i < t.controlCount; ++i) {
        if (t.controls[i].kind == KControlKind::Text) {
            line = &t.controls[i];
        }
    }
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->x, 5);
    EXPECT_EQ(line->y, 86);
    ASSERT_NE(line->text, nullptr);
    // Compared with the site of this build, so the test holds whether or not one is configured.
    EXPECT_STREQ(line->text, GetPublisherSite());
    EXPECT_EQ(std::string(line->text).find("example."), std::string::npos) << line->text;
}

TEST(StartupDialog, HelpOpensTheIndexPageMaximized) {
    InstallRecorders();
    ShowHelp();
    ASSERT_EQ(RecordedDocuments().size(), 1u);
    const std::string& path = RecordedDocuments()[0].path;
    const std::string suffix = "/data/help/index.html";
    // Keeps the unsigned subtraction below from wrapping when the path is shorter than the suffix.
    ASSERT_GE(path.size(), suffix.size());
    // Only the end is compared, since the folder before it depends on where the program lies.
    EXPECT_EQ(path.substr(path.size() - suffix.size()), suffix);
    EXPECT_TRUE(RecordedDocuments()[0].maximized);
}

// Help on a machine without an opener (no xdg-open) says so in a box that tells where the
// pages are; with one, it says nothing.
TEST(StartupDialog, HelpWithoutAnOpenerSaysWhereThePagesAre) {
    namespace fs = std::filesystem;
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/pikabo-opener-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    fs::create_directory(folder / "with");
    fs::create_directory(folder / "without");
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it can be run; Linux refuses to execute a file that is still open for writing.
    std::ofstream(folder / "with" / "xdg-open") << "#!/bin/sh\nexit 0\n";
    // A new file has no execute permission, and a search of PATH would pass over it.
    fs::permissions(folder / "with" / "xdg-open", fs::perms::owner_all);
    const char* saved = std::getenv("PATH");
    // Copied because setenv may invalidate the pointer from getenv. The optional keeps an unset
    // PATH apart from an empty one, so that the end of the test can restore either.
    const std::optional<std::string> savedPath =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    const std::string index = MakeDataPath("data\\help\\index.html");
    const struct {
        const char* what;
        fs::path path;
        bool box;
    } cases[] = {{"an opener", folder / "with", false}, {"no opener", folder / "without", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstallRecorders();
        // Without the document recorder ShowHelp really looks for an opener, while the message
        // recorder stays in place to catch the box.
        SetDocumentRecorder(nullptr);
        // PATH holds this one folder and nothing else, so an xdg-open installed on the machine
        // cannot be found in the second case.
        setenv("PATH", c.path.c_str(), 1);
        ShowHelp();
        if (c.box) {
            ASSERT_EQ(RecordedMessages().size(), 1u);
            EXPECT_EQ(RecordedMessages()[0].title, "Help");
            EXPECT_EQ(RecordedMessages()[0].text,
                      "The help pages could not be opened: no program to show them was found. "
                      "They are in " +
                          index + ", which a web browser can open.");
        } else {
            EXPECT_TRUE(RecordedMessages().empty());
        }
    }
    if (savedPath) {
        setenv("PATH", savedPath->c_str(), 1);
    } else {
        unsetenv("PATH");
    }
    // Puts back the document recorder that the loop took out, so that later help requests in this
    // process are recorded again.
    InstallRecorders();
    std::error_code ignored;
    // With the error code passed in, a folder that cannot be deleted does not throw and fail the
    // test.
    fs::remove_all(folder, ignored);
}
