// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The start-up after the dialog, on SDL's offscreen driver: each failure of the window shows
// its messages and ends the start-up as a failure; a start that works leaves the menu
// running, and the shutdown takes everything down again. (The missing pointer picture is
// tried on the whole program: the window set-up finds the data folder afresh.)
#include "platform/Input.h"
#include "platform/KGameWindow.h"
#include "scenes/menu/MainMenu.h"
#include "shell/Application.h"
#include "shell/Scene.h"
#include "tests/support/RefusingWindowMaker.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StartUp : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallRecorders();
        SetWindowCreator(RefusingWindowMaker);
        // The software renderer brings up the driver page; a press away from its buttons
        // continues at once.
        input.mouseX = 100;
        input.mouseY = 100;
        input.buttonDown = true;
        SetScriptedInput(&input);
    }
    void TearDown() override {
        CloseGame();
        SetScriptedInput(nullptr);
        SetWindowCreator(nullptr);
        g_windowRefusals = {};
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    static std::vector<std::string> Messages() {
        std::vector<std::string> messages;
        for (const KRecordedMessage& m : RecordedMessages()) {
            messages.push_back(m.title + " / " + m.text);
        }
        return messages;
    }
    KInputSnapshot input;
};

TEST_F(StartUp, WindowFailuresEndItWithTheShellsMessageLast) {
    struct Case {
        const char* name;
        int refusals;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"no window at all", 3, {"CreateGameWindow problem / Impossible to start game"}},
        {"no pixel format",
         2,
         {"Could not initialize openGL / Please install your video drivers",
          "Could not select fixel format / OpenGl error : video drivers probably missing.",
          "CreateGameWindow problem / Impossible to start game"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallRecorders();
        g_windowRefusals.count = c.refusals;
        EXPECT_EQ(OpenGame(false), KStartOutcome::kFailed);
        EXPECT_EQ(Messages(), c.messages);
        CloseGame();
        EXPECT_EQ(KGameWindow::GetWindowHandle(), nullptr);
    }
}

TEST_F(StartUp, WorkingStartRunsTheMenuAndTheShutdownTakesItAllDown) {
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "full screen");
        InstallRecorders();
        ASSERT_EQ(OpenGame(windowed), KStartOutcome::kPlaying);
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(g_frameRoutine, MainMenuFrame);
        ASSERT_NE(KGameWindow::GetWindowHandle(), nullptr);
        CloseGame();
        EXPECT_EQ(g_frameRoutine, nullptr);
        EXPECT_EQ(KGameWindow::GetWindowHandle(), nullptr);
        EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr) << "the context outlived the window";
    }
}

} // namespace
