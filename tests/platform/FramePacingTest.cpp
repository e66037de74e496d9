#include "platform/Clock.h"
#include "platform/KGameWindow.h"
#include "platform/WindowState.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A clock that moves 50 microseconds at each reading (the spin) and by the slept time at
// each sleep, so the hold's work is seen without any real waiting.
uint64_t g_fakeMicroseconds = 0;
std::vector<uint32_t> g_sleeps;

uint32_t FakePreciseTime() {
    g_fakeMicroseconds += 50;
    return static_cast<uint32_t>(g_fakeMicroseconds / 1000);
}

void FakeSleep(uint32_t milliseconds) {
    g_sleeps.push_back(milliseconds);
    g_fakeMicroseconds += uint64_t(milliseconds) * 1000;
}

class FrameHold : public ::testing::Test {
  protected:
    void SetUp() override {
        g_fakeMicroseconds = 1000000;
        SetPreciseTimeSource(FakePreciseTime);
        SetSleeper(FakeSleep);
        KGameWindow::FlipFrame(true);
        g_sleeps.clear();
    }
    void TearDown() override {
        SetPreciseTimeSource(nullptr);
        SetSleeper(nullptr);
    }
    // Runs a frame whose own work takes the given time; returns how long it lasted from
    // flip to flip.
    uint32_t FrameLasting(uint32_t workMilliseconds) {
        const uint64_t previous = g_windowState.lastFlipMicroseconds;
        g_fakeMicroseconds += uint64_t(workMilliseconds) * 1000;
        KGameWindow::FlipFrame(true);
        return static_cast<uint32_t>((g_windowState.lastFlipMicroseconds - previous) / 1000u);
    }
};

TEST_F(FrameHold, ShortFrameIsHeldTo14MillisecondsMostlyAsleep) {
    EXPECT_EQ(FrameLasting(2), 14u);
    ASSERT_FALSE(g_sleeps.empty());
    uint32_t slept = 0;
    for (uint32_t s : g_sleeps) {
        slept += s;
    }
    // Asleep until about 2 ms before the end; only the rest is spun.
    EXPECT_GE(slept, 9u);
    EXPECT_LE(slept, 12u);
}

TEST_F(FrameHold, HoldNeverEndsEarlyWhateverTheWork) {
    for (uint32_t work : {0u, 1u, 5u, 11u, 12u, 13u}) {
        EXPECT_EQ(FrameLasting(work), 14u) << "work " << work << " ms";
    }
}

TEST_F(FrameHold, LongFrameIsNotHeld) {
    EXPECT_EQ(FrameLasting(20), 20u);
    EXPECT_TRUE(g_sleeps.empty());
}

TEST_F(FrameHold, ZeroMinimumTurnsTheHoldOff) {
    g_minFrameTime = 0;
    const uint32_t lasted = FrameLasting(2);
    g_minFrameTime = 14;
    EXPECT_EQ(lasted, 2u);
    EXPECT_TRUE(g_sleeps.empty());
}

TEST(PreciseTime, FallsBackToNothingAndCountsMilliseconds) {
    // The real clocks: microseconds and milliseconds that never go backwards over a short run.
    const uint64_t first = GetPreciseMicroseconds();
    SleepMilliseconds(3);
    const uint64_t second = GetPreciseMicroseconds();
    EXPECT_GE(second - first, 3000u);
    EXPECT_LT(second - first, 1000000u);
    const uint32_t ticks = GetTicks();
    SleepMilliseconds(2);
    EXPECT_GE(GetTicks() - ticks, 2u);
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
