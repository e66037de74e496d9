// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ErrorBox.h"
#include "platform/FrameFit.h"
#include "platform/FrameTarget.h"
#include "platform/Input.h"
#include "platform/KGameWindow.h"
#include "platform/OpenDocument.h"
#include "platform/SoftwareRenderer.h"
#include "platform/WindowState.h"
#include "tests/support/RefusingWindowMaker.h"
#include "tests/support/RestoredState.h"
#include "tests/support/TestSupport.h"

#include "BuildInfo.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(SoftwareRenderer, NamedByVendorOrRendererInAnyCase) {
    struct Case {
        const char* vendor;
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"Microsoft Corporation", "GDI Generic", true},
        {"MICROSOFT CORPORATION", "Some card", true},
        {"Someone", "gDi GeNeRiC", true},
        {"Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"Mesa", "LLVMPIPE", true},
        {"VMware, Inc.", "softpipe", true},
        {"Mesa Project", "Mesa X11 swrast", true},
        {"Mesa Project", "Software Rasterizer", true},
        {"Intel", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false},
        {"NVIDIA Corporation", "NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        // Only the vendor names the system's software renderer; a card named after it is not.
        {"Mesa", "microsoft corporation", false},
        {"Mesa", "llvmpip", false},
        {"Mesa", "softpipe", true},
        {"Mesa", "", false},
        {"", "", false},
        {nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSoftwareRenderer(c.vendor, c.renderer), c.software)
            << (c.vendor ? c.vendor : "null") << " / " << (c.renderer ? c.renderer : "null");
    }
    // However long the strings, the whole of them is read.
    const std::string longName = std::string(5000, 'x') + "LLVMpipe";
    EXPECT_TRUE(IsSoftwareRenderer("Mesa", longName.c_str()));
    EXPECT_TRUE(IsSoftwareRenderer((std::string(5000, ' ') + "Microsoft Corporation").c_str(), ""));
}

// One rasterizer thread for the frame at its own size, one more per half million pixels of
// the frame's enlarged place, never more than the cores.
TEST(SoftwareRenderer, ThreadsFollowTheEnlargedFramesSize) {
    struct Case {
        int width;
        int height;
        int cores;
        int threads;
    };
    const Case cases[] = {
        {640, 480, 16, 1},    {1280, 480, 16, 1},  {320, 240, 16, 1},   {800, 600, 16, 1},
        {1280, 1024, 16, 3},  {1920, 1080, 16, 4}, {2560, 1440, 16, 6}, {3840, 2160, 16, 13},
        {7680, 4320, 16, 16}, {3840, 2160, 4, 4},  {640, 480, 1, 1},    {3840, 2160, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RasterizerThreadsFor(c.width, c.height, 640, 480, c.cores), c.threads)
            << c.width << "x" << c.height << " on " << c.cores << " cores";
    }
}

// The cap, for the desktop's size, is set only where the user chose nothing, and leaves the
// environment again once the driver has read it.
TEST(SoftwareRenderer, ThreadsCappedUnlessTheUserChose) {
    const char* before = std::getenv("LP_NUM_THREADS");
    const std::string saved = before != nullptr ? before : "";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    SDL_Rect desktop{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &desktop), 0);
    const std::string forThisDesktop =
        std::to_string(RasterizerThreadsFor(desktop.w, desktop.h, 640, 480, SDL_GetCPUCount()));
    struct Case {
        const char* chosen; // null: not set
        const char* capped;
    };
    const Case cases[] = {{nullptr, forThisDesktop.c_str()}, {"8", "8"}, {"1", "1"}, {"", ""}};
    for (const Case& c : cases) {
        const char* name = c.chosen != nullptr ? c.chosen : "not set";
        if (c.chosen != nullptr) {
            setenv("LP_NUM_THREADS", c.chosen, 1);
        } else {
            unsetenv("LP_NUM_THREADS");
        }
        CapSoftwareRendererThreads(640, 480);
        const char* capped = std::getenv("LP_NUM_THREADS");
        ASSERT_NE(capped, nullptr) << name;
        EXPECT_STREQ(capped, c.capped) << name;
        EndSoftwareRendererThreadCap();
        const char* after = std::getenv("LP_NUM_THREADS");
        EXPECT_EQ(after != nullptr, c.chosen != nullptr) << name;
        if (after != nullptr && c.chosen != nullptr) {
            EXPECT_STREQ(after, c.chosen);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (before != nullptr) {
        setenv("LP_NUM_THREADS", saved.c_str(), 1);
    } else {
        unsetenv("LP_NUM_THREADS");
    }
}

// The whole creation on SDL's offscreen driver: no display, a real Mesa context.
TEST(GameWindow, CreatesTheFullScreenContextHeadless) {
    // The destruction from outside below is remembered past the window; undone once it is gone.
    KRestoredState restored;
    restored.Keep(g_windowState.windowGone);
    restored.Keep(g_windowState.quitRequested);
    InstallRecorders();
    const bool userChoseThreads = std::getenv("LP_NUM_THREADS") != nullptr;
    KGameWindow window;
    ASSERT_TRUE(window.CreateGameWindow(640, 480, 16, false, "Pikabo"));
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_EQ(std::getenv("LP_NUM_THREADS") != nullptr, userChoseThreads);
    ASSERT_NE(KGameWindow::GetWindowHandle(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(static_cast<SDL_Window*>(KGameWindow::GetWindowHandle())),
                 "Pikabo");
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    ASSERT_NE(renderer, nullptr);
    if (IsSoftwareRenderer(vendor, renderer)) {
        EXPECT_FALSE(KGameWindow::IsHardwareAccelerated()) << renderer;
    }
    // Without a 640x480 mode the frame is scaled to fit the desktop, centred: drawn at its
    // own size into the target that the flip enlarges, or, where the driver cannot make one,
    // straight into its place.
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(KGameWindow::GetWindowHandle()), &width,
                           &height);
    const KFrameFit fit =
        IsDrawingIntoFrameTarget() ? KFrameFit{0, 0, 640, 480} : FitFrame(width, height, 640, 480);
    const int bottom = IsDrawingIntoFrameTarget() ? 0 : height - fit.y - fit.height;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], fit.x);
    EXPECT_EQ(viewport[1], bottom);
    EXPECT_EQ(viewport[2], fit.width);
    EXPECT_EQ(viewport[3], fit.height);
    // Input is polled, so input events are never queued; a press still reaches the input
    // layer, which holds it for the next frame.
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_TEXTINPUT}) {
        EXPECT_EQ(SDL_EventState(type, SDL_QUERY), SDL_IGNORE) << type;
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        SDL_PushEvent(&event);
    }
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
    EXPECT_TRUE(IsMouseButtonDown()) << "the press pushed above, released before any frame";
    // The application clears the flag; the window only reports what the driver lists.
    KGameWindow::SetTextureRectangle(true);
    EXPECT_TRUE(KGameWindow::HasTextureRectangle());
    KGameWindow::SetTextureRectangle(false);
    EXPECT_FALSE(KGameWindow::HasTextureRectangle());
    EXPECT_FALSE(KGameWindow::IsQuitRequested());
    KGameWindow::FlipFrame(true);
    EXPECT_FALSE(KGameWindow::IsQuitRequested());

    // Destroyed from outside: nothing more is shown, the context stays as it is (letting it go
    // would free the window's buffer under the renderer's threads), drawing and flipping go on
    // harmlessly until the loop sees the quit flag, and the shutdown hears of it.
    EXPECT_FALSE(KGameWindow::WasDestroyedFromOutside());
    g_windowState.windowGone = true;
    g_windowState.quitRequested = true;
    KGameWindow::FlipFrame(true);
    EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
    glClear(GL_COLOR_BUFFER_BIT);
    KGameWindow::FlipFrame(true);
    EXPECT_TRUE(KGameWindow::IsQuitRequested());
    EXPECT_TRUE(KGameWindow::WasDestroyedFromOutside());
}

// A screen drawn once (the missing-driver page) learns when the window lost its picture: once
// for each uncovering or resizing, and not for window events that leave the picture standing.
TEST(GameWindow, AnUncoveredOrResizedWindowAsksOnceToBeDrawnAgain) {
    InstallRecorders();
    KGameWindow window;
    ASSERT_TRUE(window.CreateGameWindow(640, 480, 16, true, "Pikabo"));
    auto* sdlWindow = static_cast<SDL_Window*>(KGameWindow::GetWindowHandle());
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    KGameWindow::TakeRedrawRequest();
    struct Case {
        uint8_t event;
        bool redraw;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT_EXPOSED, true},
        {SDL_WINDOWEVENT_SIZE_CHANGED, true},
        {SDL_WINDOWEVENT_MOVED, false},
        {SDL_WINDOWEVENT_FOCUS_GAINED, false},
    };
    for (const Case& c : cases) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = c.event;
        event.window.windowID = SDL_GetWindowID(sdlWindow);
        SDL_PushEvent(&event);
        // One message is handled per call; the driver may have queued its own before it.
        while (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            PumpMessages();
        }
        EXPECT_EQ(KGameWindow::TakeRedrawRequest(), c.redraw) << int(c.event);
        EXPECT_FALSE(KGameWindow::TakeRedrawRequest()) << int(c.event);
    }
}

// Window creation with its window maker replaced, so each failure can be tried headless.
class WindowCreation : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallRecorders();
        g_windowRefusals = {};
        SetWindowCreator(RefusingWindowMaker);
    }
    void TearDown() override {
        SetWindowCreator(nullptr);
        g_windowRefusals = {};
        // The windows' own notices (shown, hidden, focus) are nobody's business afterwards.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
};

TEST_F(WindowCreation, AcceleratedFormatFirstThenAnyThenTheTwoMessages) {
    struct Case {
        const char* name;
        int refusals;
        bool created;
        bool accelerated; // before the renderer's own name is looked at
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"accelerated format", 0, true, true, {}},
        {"only a plain format", 1, true, false, {}},
        {"no format at all",
         2,
         false,
         false,
         {"Could not initialize openGL / Please install your video drivers",
          "Could not select fixel format / OpenGl error : video drivers probably missing."}},
        {"no window at all", 3, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallRecorders();
        g_windowRefusals = {};
        g_windowRefusals.count = c.refusals;
        bool created = false;
        {
            KGameWindow window;
            created = window.CreateGameWindow(640, 480, 16, false, "Pikabo");
            if (created) {
                const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
                const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
                EXPECT_EQ(KGameWindow::IsHardwareAccelerated(),
                          c.accelerated && !IsSoftwareRenderer(vendor, renderer));
            }
        }
        EXPECT_EQ(created, c.created);
        std::vector<std::string> messages;
        for (const KRecordedMessage& m : RecordedMessages()) {
            messages.push_back(m.title + " / " + m.text);
        }
        EXPECT_EQ(messages, c.messages);
        // The OpenGL window is asked for twice at most; the last try is a plain window.
        ASSERT_FALSE(g_windowRefusals.requests.empty());
        EXPECT_NE(g_windowRefusals.requests.front() & SDL_WINDOW_OPENGL, 0u);
        if (c.refusals >= 2) {
            EXPECT_EQ(g_windowRefusals.requests.size(), 3u);
            EXPECT_EQ(g_windowRefusals.requests.back() & SDL_WINDOW_OPENGL, 0u);
        }
        EXPECT_EQ(KGameWindow::GetWindowHandle(), nullptr) << "left behind";
    }
}

TEST_F(WindowCreation, FullScreenKeepsTheDesktopWindowedIsAResizableFrameSize) {
    SDL_Rect desktop{};
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    ASSERT_EQ(SDL_GetDisplayBounds(0, &desktop), 0);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    struct Case {
        bool windowed;
        int width;
        int height;
        uint32_t present;
        uint32_t absent;
    };
    const Case cases[] = {
        // Never the mode-changing full screen: the desktop's own size, scaled frame.
        {false, desktop.w, desktop.h, SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS,
         SDL_WINDOW_RESIZABLE},
        {true, 640, 480, SDL_WINDOW_RESIZABLE, SDL_WINDOW_FULLSCREEN | SDL_WINDOW_BORDERLESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowed ? "windowed" : "full screen");
        KGameWindow window;
        ASSERT_TRUE(window.CreateGameWindow(640, 480, 16, c.windowed, "Pikabo"));
        auto* sdlWindow = static_cast<SDL_Window*>(KGameWindow::GetWindowHandle());
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(sdlWindow, &width, &height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        const Uint32 flags = SDL_GetWindowFlags(sdlWindow);
        EXPECT_EQ(flags & c.present, c.present);
        EXPECT_EQ(flags & c.absent, 0u);
        EXPECT_EQ(flags & SDL_WINDOW_HIDDEN, 0u);
        EXPECT_TRUE(RecordedMessages().empty());
    }
}

TEST(GameWindow, TheProgramIsNamedForTheDesktop) {
    KGameWindow window;
    ASSERT_TRUE(window.CreateGameWindow(640, 480, 16, false, "Pikabo"));
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_APP_NAME), "Pikabo");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_SCREENSAVER_INHIBIT_ACTIVITY_NAME), "Pikabo");
    EXPECT_STREQ(SDL_getenv("SDL_VIDEO_X11_WMCLASS"), PIKABO_APP_ID);
    EXPECT_STREQ(SDL_getenv("SDL_VIDEO_WAYLAND_WMCLASS"), PIKABO_APP_ID);
    // In front: the screensaver is held off.
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}

// The game in the background: nothing runs until it is in front again, but a close request
// or the end of the session ends the wait, and meanwhile the screensaver may start.
class BackgroundWait : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(window.CreateGameWindow(640, 480, 16, false, "Pikabo"));
        g_windowState.alwaysInFront = false;
        g_windowState.frontUntilTold = false;
        ASSERT_EQ(SDL_GetWindowFlags(g_windowState.window) & SDL_WINDOW_INPUT_FOCUS, 0u)
            << "the offscreen driver gives no focus";
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // A quit request leaves its message queued; the next test must not receive it.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        g_windowState.alwaysInFront = true;
    }
    KGameWindow window;
};

TEST_F(BackgroundWait, EndsOnACloseRequestOrTheSessionsEnd) {
    for (Uint32 type : {Uint32(SDL_WINDOWEVENT), Uint32(SDL_QUIT)}) {
        SCOPED_TRACE(type == SDL_QUIT ? "end of session" : "close request");
        g_windowState.quitRequested = false;
        std::atomic<bool> returned{false};
        bool screenSaverAllowed = false;
        bool endedByTheRequest = false;
        std::thread other([&] {
            // Once the flip waits, the screensaver is allowed; then the request comes.
            const auto start = std::chrono::steady_clock::now();
            while (!SDL_IsScreenSaverEnabled() &&
                   std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            screenSaverAllowed = SDL_IsScreenSaverEnabled();
            SDL_Event event{};
            event.type = type;
            event.window.event = SDL_WINDOWEVENT_CLOSE;
            event.window.windowID = SDL_GetWindowID(g_windowState.window);
            SDL_PushEvent(&event);
            const auto pushed = std::chrono::steady_clock::now();
            while (!returned &&
                   std::chrono::steady_clock::now() - pushed < std::chrono::seconds(10)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            endedByTheRequest = returned;
            if (!returned) {
                // Still waiting: let the test go on (and fail) instead of hanging.
                g_windowState.alwaysInFront = true;
                SDL_Event wake{};
                wake.type = SDL_USEREVENT;
                SDL_PushEvent(&wake);
            }
        });
        KGameWindow::FlipFrame(true);
        returned = true;
        other.join();
        g_windowState.alwaysInFront = false;
        EXPECT_TRUE(screenSaverAllowed);
        EXPECT_TRUE(endedByTheRequest);
        EXPECT_TRUE(KGameWindow::IsQuitRequested());
        EXPECT_FALSE(SDL_IsScreenSaverEnabled()) << "held off again after the wait";
    }
}

TEST_F(BackgroundWait, NoWaitOnceTheQuitIsRequested) {
    KGameWindow::RequestQuit();
    KGameWindow::FlipFrame(true);
    EXPECT_TRUE(KGameWindow::IsQuitRequested());
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}

TEST(MessageBoxes, RecordedWithTheirTitleAndEchoedToStandardError) {
    InstallRecorders();
    testing::internal::CaptureStderr();
    ReportError("Could not open file", "data/x.tga");
    ShowMessageBox(nullptr, "MouseCursor missing");
    const std::string echoed = testing::internal::GetCapturedStderr();
    ASSERT_EQ(RecordedMessages().size(), 2u);
    EXPECT_EQ(RecordedMessages()[0].title, "Could not open file");
    EXPECT_EQ(RecordedMessages()[0].text, "data/x.tga");
    EXPECT_EQ(RecordedMessages()[1].title, "Error");
    EXPECT_EQ(RecordedMessages()[1].text, "MouseCursor missing");
    EXPECT_EQ(echoed, "Could not open file: data/x.tga\nError: MouseCursor missing\n");
}

std::atomic<int> g_forks{0};

// A box with no display to show it on is its line on standard error alone: no child process
// is forked to look for one, as SDL's own box would. A child forked beside GLib's threads (its
// settings reader) can wait for ever on a lock one of them held, and the program waits for
// the child. Run in a process of its own, where neither GTK nor SDL's video has started.
TEST(MessageBoxes, WithoutADisplayOnlyStandardErrorHearsOfIt) {
    // The process of its own starts afresh, not forked from this one with its state.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("DISPLAY", "unix:65000", 1);
            unsetenv("WAYLAND_DISPLAY");
            SetMessageRecorder(nullptr);
            pthread_atfork([] { ++g_forks; }, nullptr, nullptr);
            ReportError("CreateGameWindow problem", "Impossible to start game");
            std::fprintf(stderr, "forks: %d\n", g_forks.load());
            std::_Exit(g_forks == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "CreateGameWindow problem: Impossible to start game\n.*forks: 0");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(Documents, RecordedInsteadOfLaunched) {
    InstallRecorders();
    OpenDocument("https://games.pikabo.test/download.php?name=nodriver", true);
    OpenDocument("", false);
    ASSERT_EQ(RecordedDocuments().size(), 1u);
    EXPECT_EQ(RecordedDocuments()[0].path, "https://games.pikabo.test/download.php?name=nodriver");
    EXPECT_TRUE(RecordedDocuments()[0].maximized);
}

} // namespace
