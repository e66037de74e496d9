// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The start-up after the dialog, on SDL's offscreen driver: each failure of the window shows
// its messages and ends the start-up as a failure; a start that works leaves the menu
// running, and the shutdown takes everything down again; a close on the driver page ends the
// start-up there. (The missing pointer picture is
// tried on the whole program: the window set-up finds the data folder afresh.)
#include "audio/KAudioTrack.h"
#include "platform/Input.h"
#include "platform/KGameWindow.h"
#include "platform/WindowState.h"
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

// The window, and a close request for it already waiting when the driver page comes up.
SDL_Window* WindowAskedToClose(const char* title, int x, int y, int width, int height,
                               uint32_t flags) {
    SDL_Window* window = SDL_CreateWindow(title, x, y, width, height, flags);
    if (window != nullptr) {
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        close.window.windowID = SDL_GetWindowID(window);
        SDL_PushEvent(&close);
    }
    return window;
}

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

// A window destroyed from outside: the scenes and the sound are put away, the window and its
// context are not (the renderer may still draw into the window's buffer), and the process is
// told to end without waiting.
TEST_F(StartUp, AWindowDestroyedFromOutsideIsLeftToTheProcesssEnd) {
    InstallRecorders();
    ASSERT_EQ(OpenGame(false), KStartOutcome::kPlaying);
    g_windowState.windowGone = true;
    EXPECT_FALSE(CloseGame()) << "the process was not told to end at once";
    EXPECT_EQ(g_frameRoutine, nullptr);
    EXPECT_EQ(g_soundDevice, nullptr);
    EXPECT_NE(KGameWindow::GetWindowHandle(), nullptr) << "the destroyed window was put away";
    EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr) << "its context was let go";
    // This process goes on to other tests: the window is put away after all.
    g_windowState.windowGone = false;
    EXPECT_TRUE(CloseGame());
    EXPECT_EQ(KGameWindow::GetWindowHandle(), nullptr);
}

// Nothing is made for a game that ends: no menu, no sound device, and so nothing for the
// shutdown to wait on.
TEST_F(StartUp, CloseOnTheDriverPageEndsTheStartThere) {
    // Scenes run before in this process keep the device open, as the game does.
    ASSERT_TRUE(CloseSoundOutput());
    ASSERT_EQ(g_soundDevice, nullptr);
    input.buttonDown = false;
    SetWindowCreator(WindowAskedToClose);
    EXPECT_EQ(OpenGame(false), KStartOutcome::kEnded);
    EXPECT_TRUE(KGameWindow::IsQuitRequested());
    EXPECT_EQ(g_frameRoutine, nullptr) << "the menu was started";
    EXPECT_EQ(g_soundDevice, nullptr) << "the sound device was opened";
    EXPECT_TRUE(CloseGame());
    EXPECT_EQ(KGameWindow::GetWindowHandle(), nullptr);
}

} // namespace
