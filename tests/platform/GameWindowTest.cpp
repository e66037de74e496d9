#include "platform/ErrorBox.h"
#include "platform/FrameFit.h"
#include "platform/FrameTarget.h"
#include "platform/Input.h"
#include "platform/KGameWindow.h"
#include "platform/OpenDocument.h"
#include "platform/SoftwareRenderer.h"
#include "platform/WindowState.h"
#include "tests/support/TestSupport.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

// The cap is set only where the user chose nothing, and leaves the environment again once
// the driver has read it.
TEST(SoftwareRenderer, ThreadsCappedUnlessTheUserChose) {
    const char* before = std::getenv("LP_NUM_THREADS");
    const std::string saved = before != nullptr ? before : "";
    const std::string forThisMachine =
        std::to_string(RasterizerThreadsFor(3840, 2160, 640, 480, SDL_GetCPUCount()));
    struct Case {
        const char* chosen; // null: not set
        const char* capped;
    };
    const Case cases[] = {{nullptr, forThisMachine.c_str()}, {"8", "8"}, {"1", "1"}, {"", ""}};
    for (const Case& c : cases) {
        const char* name = c.chosen != nullptr ? c.chosen : "not set";
        if (c.chosen != nullptr) {
            setenv("LP_NUM_THREADS", c.chosen, 1);
        } else {
            unsetenv("LP_NUM_THREADS");
        }
        CapSoftwareRendererThreads(3840, 2160, 640, 480);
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
    if (before != nullptr) {
        setenv("LP_NUM_THREADS", saved.c_str(), 1);
    } else {
        unsetenv("LP_NUM_THREADS");
    }
}

// The whole creation on SDL's offscreen driver: no display, a real Mesa context.
TEST(GameWindow, CreatesTheFullScreenContextHeadless) {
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
    // Input is polled, so input events are never queued.
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_KEYDOWN,
                        SDL_KEYUP, SDL_TEXTINPUT}) {
        EXPECT_EQ(SDL_EventState(type, SDL_QUERY), SDL_IGNORE) << type;
    }
    // The application clears the flag; the window only reports what the driver lists.
    KGameWindow::SetTextureRectangle(true);
    EXPECT_TRUE(KGameWindow::HasTextureRectangle());
    KGameWindow::SetTextureRectangle(false);
    EXPECT_FALSE(KGameWindow::HasTextureRectangle());
    EXPECT_FALSE(KGameWindow::IsQuitRequested());
    KGameWindow::FlipFrame(true);
    EXPECT_FALSE(KGameWindow::IsQuitRequested());

    // Destroyed from outside: the context is let go, so nothing more draws into the window,
    // and flipping goes on harmlessly until the loop sees the quit flag.
    g_windowState.windowGone = true;
    g_windowState.quitRequested = true;
    KGameWindow::FlipFrame(true);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    glClear(GL_COLOR_BUFFER_BIT);
    KGameWindow::FlipFrame(true);
    EXPECT_TRUE(KGameWindow::IsQuitRequested());
    // The window's end was only pretended: a window made later is a live one.
    g_windowState.windowGone = false;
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

TEST(Documents, RecordedInsteadOfLaunched) {
    InstallRecorders();
    OpenDocument("https://games.pikabo.test/download.php?name=nodriver", true);
    OpenDocument("", false);
    ASSERT_EQ(RecordedDocuments().size(), 1u);
    EXPECT_EQ(RecordedDocuments()[0].path, "https://games.pikabo.test/download.php?name=nodriver");
    EXPECT_TRUE(RecordedDocuments()[0].maximized);
}

} // namespace
