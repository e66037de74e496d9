// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Failed allocations while a scene loads. This program replaces the allocator: armed, it
// makes one chosen allocation of the main thread fail, as a full memory would, while a game
// is started from the menu. Every choice must end in the reader's box naming the file (or
// silence for a sound, as for a missing one), the game going on without that item or the
// menu coming back; never in std::bad_alloc ending the program.
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/KGameWindow.h"
#include "scenes/menu/MainMenu.h"
#include "shell/Pointer.h"
#include "shell/Scene.h"
#include "tests/soak/SoakSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

// Only the main thread's allocations are counted, so that the same index fails in every
// run whatever the decoding threads do meanwhile.
thread_local bool t_counted = false;
long g_allocations = 0;
long g_failAt = -1;

void* Allocate(std::size_t size) {
    if (t_counted && g_allocations++ == g_failAt) {
        throw std::bad_alloc();
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

constexpr long kEachOfTheFirst = 40;
constexpr long kSpread = 60;

class AllocationFailureTest : public ::testing::TestWithParam<int> {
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
        g_failAt = -1;
        t_counted = false;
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

    // The main thread's allocations in the pass whose press starts the game (the menu ends
    // and the game loads), the one at failAt (if any) failing; then the release. The menu
    // runs two passes first, so that its drawing has all the room it needs already.
    long StartGame(const KMenuGame& game, long failAt) {
        std::fill(std::begin(input.keys), std::end(input.keys), false);
        input.mouseX = game.x;
        input.mouseY = game.y;
        RunMainLoopPass();
        RunMainLoopPass();
        g_allocations = 0;
        g_failAt = failAt;
        input.buttonDown = true;
        t_counted = true;
        RunMainLoopPass();
        t_counted = false;
        g_failAt = -1;
        input.buttonDown = false;
        RunMainLoopPass();
        return g_allocations;
    }

    KOffscreenGl gl;
    KInputSnapshot input;
};

// A box says what failed: a file of the data folder named in its title or text, or the
// game's start that could not be made.
bool SaysWhatFailed(const KRecordedMessage& box) {
    const auto namesAFile = [](const std::string& s) {
        return s.find("/data/") != std::string::npos;
    };
    return namesAFile(box.title) || namesAFile(box.text) ||
           (box.title == "Out of memory" && box.text == "Impossible to start game");
}

TEST_P(AllocationFailureTest, EachFailedAllocationOfAGamesStartEndsInItsBox) {
    const KMenuGame& game = g_menuGames[GetParam()];
    const long allocations = StartGame(game, -1);
    ASSERT_EQ(g_frameRoutine, game.frame) << game.name << " did not start";
    ASSERT_TRUE(RecordedMessages().empty()) << RecordedMessages().front().title;
    ASSERT_GT(allocations, 0);
    PressEscape(input);
    long boxes = 0;
    // The first allocations one by one (the scene's own slots and lists come first), then
    // indexes spread evenly over the rest (the readers' and decoders' own).
    std::vector<long> failing;
    for (long i = 0; i < std::min(allocations, kEachOfTheFirst); ++i) {
        failing.push_back(i);
    }
    for (long i = 1; i <= kSpread && kEachOfTheFirst < allocations; ++i) {
        failing.push_back(kEachOfTheFirst + (allocations - kEachOfTheFirst) * i / (kSpread + 1));
    }
    for (const long failAt : failing) {
        SCOPED_TRACE(testing::Message() << game.name << ", allocation " << failAt << " of "
                                        << allocations << " failing");
        RecordedMessages().clear();
        ASSERT_NO_THROW(StartGame(game, failAt));
        for (const KRecordedMessage& box : RecordedMessages()) {
            EXPECT_TRUE(SaysWhatFailed(box)) << box.title << ": " << box.text;
        }
        boxes += long(RecordedMessages().size());
        ASSERT_TRUE(g_frameRoutine == game.frame || g_frameRoutine == MainMenuFrame)
            << "no scene runs";
        // The scene draws and plays without what it lost.
        for (int pass = 0; pass < 5; ++pass) {
            ASSERT_NO_THROW(RunMainLoopPass());
        }
        if (g_frameRoutine == game.frame) {
            PressEscape(input);
        }
        ASSERT_EQ(g_frameRoutine, MainMenuFrame);
    }
    std::printf("%s: %ld allocations on the main thread at its start, %ld boxes in all\n",
                game.name, allocations, boxes);
}

// The memory game (pictures, samples, music) and the taquin (its own music track).
INSTANTIATE_TEST_SUITE_P(Games, AllocationFailureTest, ::testing::Values(2, 4),
                         [](const auto& info) {
                             return std::string(g_menuGames[info.param].name);
                         });

} // namespace
