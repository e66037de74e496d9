// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Clock.h"
#include "platform/FrameHold.h"
#include "platform/KGameWindow.h"
#include "platform/WindowState.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The 1 MHz counter as the test sets it: each reading moves it on by one microsecond (a
// spin makes progress) and each sleep by the time slept plus the wake-up lateness the test
// chose, so the hold's work shows without any real waiting.
uint32_t g_counter = 0;
uint32_t g_lateness = 0;
int g_readings = 0;
std::vector<uint32_t> g_wakeTimes;

uint32_t FakeCounter() {
    ++g_readings;
    return g_counter++;
}

void FakeSleep(uint32_t deadline) {
    g_wakeTimes.push_back(deadline);
    if (static_cast<int32_t>(deadline - g_counter) > 0) {
        g_counter = deadline + g_lateness;
    }
}

class FrameHold : public ::testing::Test {
  protected:
    void SetUp() override {
        savedLastFlip = g_windowState.lastFlipMicroseconds;
        SetMicrosecondSource(FakeCounter);
        SetDeadlineSleeper(FakeSleep);
        ResetFrameHold();
        g_lateness = 0;
        StartAt(1000000);
    }
    void TearDown() override {
        SetMicrosecondSource(nullptr);
        SetDeadlineSleeper(nullptr);
        ResetFrameHold();
        g_minFrameTime = 14;
        g_windowState.lastFlipMicroseconds = savedLastFlip;
    }
    // The counter stands at `counter` when a frame ends.
    void StartAt(uint32_t counter) {
        g_counter = counter;
        g_windowState.lastFlipMicroseconds = counter;
        g_wakeTimes.clear();
        g_readings = 0;
    }
    // Runs a frame whose own work takes the given time; returns how long it lasted from the
    // end of the previous frame to its own end, on the counter.
    uint32_t FrameLasting(uint32_t workMicroseconds) {
        const uint32_t previous = g_windowState.lastFlipMicroseconds;
        g_counter += workMicroseconds;
        KGameWindow::FlipFrame(true);
        return g_windowState.lastFlipMicroseconds - previous;
    }

    uint32_t savedLastFlip = 0;
};

// A frame is never shorter than 14 ms on the counter, near the edge and across the wrap of
// its low 32 bits, however late the sleep wakes; and it is held no longer than needed.
TEST_F(FrameHold, NoFrameEndsBefore14MillisecondsOnTheCounter) {
    struct Case {
        const char* name;
        uint32_t lastEnd;
        uint32_t work;
        uint32_t lateness;
        uint32_t shortest;
        uint32_t longest;
        bool sleeps;
    };
    constexpr uint32_t kTop = 0xFFFFFFFFu;
    const Case cases[] = {
        {"short frame", 1000000, 2000, 0, 14000, 14003, true},
        {"empty frame", 1000000, 0, 0, 14000, 14003, true},
        {"a few us short", 1000000, 13990, 0, 14000, 14003, true},
        {"exactly 14 ms", 1000000, 14000, 0, 14000, 14003, false},
        {"1 us over", 1000000, 14001, 0, 14001, 14004, false},
        {"long frame", 1000000, 20000, 0, 20000, 20003, false},
        {"hold across the wrap", kTop - 5000, 2000, 0, 14000, 14003, true},
        {"deadline on the wrap", kTop - 13999, 2000, 0, 14000, 14003, true},
        {"work across the wrap", kTop - 1000, 13000, 0, 14000, 14003, true},
        {"long frame across the wrap", kTop - 1000, 20000, 0, 20000, 20003, false},
        {"late wake-up", 1000000, 2000, 700, 14000, 14703, true},
        {"late wake-up across the wrap", kTop - 3000, 2000, 700, 14000, 14703, true},
    };
    for (const Case& c : cases) {
        ResetFrameHold();
        StartAt(c.lastEnd);
        g_lateness = c.lateness;
        const uint32_t lasted = FrameLasting(c.work);
        EXPECT_GE(lasted, c.shortest) << c.name;
        EXPECT_LE(lasted, c.longest) << c.name;
        EXPECT_EQ(!g_wakeTimes.empty(), c.sleeps) << c.name;
    }
}

TEST_F(FrameHold, ZeroMinimumTurnsTheHoldOff) {
    g_minFrameTime = 0;
    EXPECT_LE(FrameLasting(2000), 2003u);
    EXPECT_TRUE(g_wakeTimes.empty());
}

// The spin covers what waking up usually overshoots, and no more: none when sleeps end on
// time, as much as nearly all of them come late (so frames end within microseconds of the
// deadline), never beyond 0.2 ms however late they come.
TEST_F(FrameHold, SpinsOnlyThroughTheUsualWakeUpLateness) {
    struct Case {
        const char* name;
        std::vector<uint32_t> lateness; // repeated frame after frame
        uint32_t fewestSpin;
        uint32_t mostSpin;
        uint32_t longest;
    };
    const Case cases[] = {
        {"punctual", {0}, 0, 0, 14003},
        {"80 us late", {80}, 77, 80, 14006},
        {"40 or 60 us late", {40, 60}, 37, 42, 14026},
        {"1 ms late", {1000}, 200, 200, 14803},
        // One wake-up in ten 3 ms late, as on a busy machine: the others decide.
        {"now and then 3 ms late", {50, 50, 50, 50, 3000, 50, 50, 50, 50, 50}, 47, 51, 16956},
    };
    for (const Case& c : cases) {
        ResetFrameHold();
        StartAt(2000000);
        size_t next = 0;
        for (int frame = 0; frame < 300; ++frame) {
            g_lateness = c.lateness[next++ % c.lateness.size()];
            g_wakeTimes.clear();
            g_readings = 0;
            const uint32_t deadline = g_windowState.lastFlipMicroseconds + 14000;
            const uint32_t spin = GetFrameHoldSpin();
            const uint32_t lasted = FrameLasting(1000);
            EXPECT_GE(lasted, 14000u) << c.name;
            ASSERT_EQ(g_wakeTimes.size(), 1u) << c.name;
            EXPECT_EQ(deadline - g_wakeTimes[0], spin) << c.name;
            EXPECT_LE(spin, 200u) << c.name;
            // The counter moves a microsecond a reading: the spin's readings are the spin.
            EXPECT_LE(g_readings, int(spin) + 3) << c.name;
            if (frame >= 200) {
                EXPECT_GE(spin, c.fewestSpin) << c.name << ", frame " << frame;
                EXPECT_LE(spin, c.mostSpin) << c.name << ", frame " << frame;
                EXPECT_LE(lasted, c.longest) << c.name << ", frame " << frame;
            }
        }
    }
}

TEST_F(FrameHold, TheSpinShrinksBackWhenWakeUpsComeOnTimeAgain) {
    g_lateness = 300;
    for (int frame = 0; frame < 300; ++frame) {
        FrameLasting(1000);
    }
    EXPECT_EQ(GetFrameHoldSpin(), 200u);
    g_lateness = 0;
    uint32_t previous = GetFrameHoldSpin();
    for (int frame = 0; frame < 200; ++frame) {
        EXPECT_GE(FrameLasting(1000), 14000u);
        EXPECT_LE(GetFrameHoldSpin(), previous);
        previous = GetFrameHoldSpin();
    }
    EXPECT_EQ(GetFrameHoldSpin(), 0u);
}

// The real clocks and the real sleep.
TEST(PreciseTime, SleepsAndHoldsNeverEndEarly) {
    const uint32_t microseconds = GetPreciseMicroseconds();
    const uint32_t deadline = microseconds + 3000;
    SleepUntilMicroseconds(deadline);
    EXPECT_GE(static_cast<int32_t>(GetPreciseMicroseconds() - deadline), 0);
    // A deadline already passed returns at once.
    SleepUntilMicroseconds(microseconds);
    const uint32_t start = GetPreciseMicroseconds();
    const uint32_t end = HoldFrame(start, 2000);
    EXPECT_GE(end - start, 2000u);
    EXPECT_GE(static_cast<int32_t>(GetPreciseMicroseconds() - end), 0);
    const uint32_t ticks = GetTicks();
    SleepUntilMicroseconds(GetPreciseMicroseconds() + 2000);
    EXPECT_GE(GetTicks() - ticks, 1u);
}

class QuitFlag : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
        // Counted messages only: none left by whatever ran before.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    static void Push(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event event{};
        event.type = type;
        event.window.event = windowEvent;
        SDL_PushEvent(&event);
    }
};

TEST_F(QuitFlag, SetByEachOfItsSources) {
    struct Case {
        const char* name;
        void (*source)();
    };
    const Case cases[] = {
        {"RequestQuit", [] { KGameWindow::RequestQuit(); }},
        {"close request",
         [] {
             Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE);
             PumpMessages();
         }},
        {"end of session",
         [] {
             Push(SDL_QUIT);
             PumpMessages();
         }},
    };
    for (const Case& c : cases) {
        auto window = std::make_unique<KGameWindow>();
        EXPECT_FALSE(KGameWindow::IsQuitRequested()) << c.name;
        c.source();
        EXPECT_TRUE(KGameWindow::IsQuitRequested()) << c.name;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    {
        KGameWindow window;
        EXPECT_FALSE(KGameWindow::IsQuitRequested());
    }
    EXPECT_TRUE(KGameWindow::IsQuitRequested()) << "destructor";
}

TEST_F(QuitFlag, OneMessagePerPump) {
    KGameWindow window;
    for (int i = 0; i < 9; ++i) {
        Push(SDL_USEREVENT);
    }
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE);
    for (int i = 0; i < 9; ++i) {
        PumpMessages();
        EXPECT_FALSE(KGameWindow::IsQuitRequested()) << "after pump " << i + 1;
    }
    PumpMessages();
    EXPECT_TRUE(KGameWindow::IsQuitRequested());
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

} // namespace
