// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A seeded random player in every game for a long session, and the menu entering and
// leaving each game over and over. In the sanitizer build these find what a long evening
// of play would: a read past a buffer, a use after free, an overflow, a leak. The number of
// frames and of switches come from PIKABO_SOAK_FRAMES and PIKABO_SOAK_SWITCHES, so that a
// run by hand can go much longer than the suite's.
#include "platform/KGameWindow.h"
#include "scenes/menu/MainMenu.h"
#include "shell/Pointer.h"
#include "shell/Scene.h"
#include "tests/soak/SoakSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

long CountFromEnvironment(const char* name, long fallback) {
    const char* value = std::getenv(name);
    const long count = value != nullptr ? std::strtol(value, nullptr, 10) : 0;
    return count > 0 ? count : fallback;
}

class LongPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.IsReady());
        g_minFrameTime = 0;
        InstallRecorders();
        SetScriptedInput(&input);
        ASSERT_TRUE(LoadPointer());
        StartMainMenu();
    }
    void TearDown() override {
        // Whatever scene is running ends the way the shell ends it, or the menu frees itself.
        for (const KMenuGame& game : g_menuGames) {
            if (g_frameRoutine == game.frame) {
                PressEscape(input);
            }
        }
        EndMainMenu();
        FreePointer();
        g_frameRoutine = nullptr;
        SetScriptedInput(nullptr);
        g_minFrameTime = 14;
    }

    bool InMenu() const { return g_frameRoutine == MainMenuFrame; }

    KOffscreenGl gl;
    KInputSnapshot input;
};

TEST_F(LongPlayTest, RandomPlayerThroughEveryGame) {
    const long frames = CountFromEnvironment("PIKABO_SOAK_FRAMES", 20000);
    KRandomPlayer player(20261220);
    long visits[kMenuGameCount] = {};
    int next = 0;
    int menuPasses = 0;
    // Presses in the menu start games too; every entry into a game counts as a visit.
    auto countVisit = [&visits](KFrameRoutine before) {
        for (int i = 0; i < kMenuGameCount; ++i) {
            if (g_frameRoutine == g_menuGames[i].frame && before != g_frameRoutine) {
                ++visits[i];
            }
        }
    };
    for (long frame = 0; frame < frames; ++frame) {
        ASSERT_NE(g_frameRoutine, nullptr) << "the run ended at frame " << frame;
        const KFrameRoutine before = g_frameRoutine;
        if (!InMenu()) {
            player.Play(input, 600);
            RunMainLoopPass();
        } else if (++menuPasses < 30) {
            player.PlayInMenu(input);
            RunMainLoopPass();
        } else {
            menuPasses = 0;
            ClickMenuItem(g_menuGames[next], input);
            ASSERT_EQ(g_frameRoutine, g_menuGames[next].frame) << g_menuGames[next].name;
            next = (next + 1) % kMenuGameCount;
        }
        countVisit(before);
    }
    std::string figures = std::to_string(frames) + " frames; visits:";
    for (int i = 0; i < kMenuGameCount; ++i) {
        figures += std::string(" ") + g_menuGames[i].name + " " + std::to_string(visits[i]);
        EXPECT_GT(visits[i], 0) << g_menuGames[i].name << " never played";
    }
    std::printf("%s\n", figures.c_str());
    RecordProperty("figures", figures);
    EXPECT_TRUE(RecordedMessages().empty()) << RecordedMessages().front().title;
}

// Resident size after a first round (libraries, driver and caches warmed up) and at the end.
// The bound is generous: the driver's own caches move by a few megabytes. A scene that kept
// a picture per visit would pass it within a few rounds. Under AddressSanitizer freed memory
// waits in quarantine, so the size is only reported there.
TEST_F(LongPlayTest, SceneSwitchLoopKeepsItsMemory) {
    const long rounds = CountFromEnvironment("PIKABO_SOAK_SWITCHES", 5);
    long startKilobytes = 0;
    for (long round = 0; round < rounds; ++round) {
        for (const KMenuGame& game : g_menuGames) {
            ClickMenuItem(game, input);
            ASSERT_EQ(g_frameRoutine, game.frame) << game.name << " in round " << round;
            RunMainLoopPass();
            PressEscape(input);
            ASSERT_TRUE(InMenu()) << game.name << " in round " << round;
            RunMainLoopPass();
        }
        if (round == 0) {
            startKilobytes = ResidentKilobytes();
        }
    }
    const long endKilobytes = ResidentKilobytes();
    const std::string figures =
        std::to_string(rounds) + " rounds (" + std::to_string(rounds * kMenuGameCount) +
        " games entered and left); resident " + std::to_string(startKilobytes) +
        " kB after the first, " + std::to_string(endKilobytes) + " kB at the end";
    std::printf("%s\n", figures.c_str());
    RecordProperty("figures", figures);
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(endKilobytes - startKilobytes, 32 * 1024) << "the resident size grew";
#endif
    EXPECT_TRUE(RecordedMessages().empty()) << RecordedMessages().front().title;
}

} // namespace
