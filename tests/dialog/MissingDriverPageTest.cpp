// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/MissingDriverPage.h"
#include "platform/ErrorBox.h"
#include "platform/Input.h"
#include "platform/OpenDocument.h"
#include "platform/Paths.h"
#include "resources/DialogIntro.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

TEST(MissingDriverPage, ButtonRectanglesIncludeTheirEdges) {
    struct Case {
        int16_t x, y;
        KDriverPageChoice choice;
    };
    const Case cases[] = {
        {400, 400, KDriverPageChoice::Continue}, {334, 362, KDriverPageChoice::Continue},
        {459, 479, KDriverPageChoice::Continue}, {600, 400, KDriverPageChoice::Download},
        {504, 362, KDriverPageChoice::Download}, {638, 479, KDriverPageChoice::Download},
        {100, 100, KDriverPageChoice::Continue}, {503, 400, KDriverPageChoice::Continue},
        {639, 400, KDriverPageChoice::Continue}, {600, 361, KDriverPageChoice::Continue},
        {600, 480, KDriverPageChoice::Continue}, {-5, -5, KDriverPageChoice::Continue},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyDriverPageClick(c.x, c.y), c.choice) << c.x << ", " << c.y;
    }
}

// Without a site the download leads to the help page shipped beside the executable, since
// on Linux the driver comes from the distribution; with one, to its download page.
TEST(MissingDriverPage, DownloadAddressFollowsThePublisherSite) {
    MakeDataPath(""); // fills g_exeFolder
    const std::string helpPage = std::string(g_exeFolder) + "/data/help/drivers.html";
    struct Case {
        const char* site;
        std::string address;
    };
    const Case cases[] = {
        {"", helpPage},
        {nullptr, helpPage},
        {"https://games.pikabo.test/", "https://games.pikabo.test/download.php?name=nodriver"},
        {"http://localhost:8080/pikabo/",
         "http://localhost:8080/pikabo/download.php?name=nodriver"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetDriverDownloadAddress(c.site), c.address) << (c.site ? c.site : "null");
    }
}

// The page itself, clicked: the download opens the address for this build's site (the help
// page when none is configured) once, maximized, and ends the program; continue opens
// nothing.
class MissingDriverPageClick : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.IsReady());
        InstallRecorders();
    }
    void TearDown() override {
        SetScriptedInput(nullptr);
        SetDocumentRecorder(nullptr);
        SetMessageRecorder(nullptr);
    }
    bool ClickAt(int x, int y) {
        click.mouseX = x;
        click.mouseY = y;
        click.buttonDown = true;
        SetScriptedInput(&click);
        return ShowMissingDriverPage();
    }

    KOffscreenGl gl;
    KInputSnapshot click;
};

TEST_F(MissingDriverPageClick, DownloadOpensTheConfiguredAddress) {
    EXPECT_TRUE(ClickAt(600, 400));
    ASSERT_EQ(RecordedDocuments().size(), 1u);
    EXPECT_EQ(RecordedDocuments()[0].path, GetDriverDownloadAddress(GetPublisherSite()));
    EXPECT_TRUE(RecordedDocuments()[0].maximized);
}

TEST_F(MissingDriverPageClick, ContinueOpensNothing) {
    EXPECT_FALSE(ClickAt(400, 400));
    EXPECT_TRUE(RecordedDocuments().empty());
}
