#include "platform/ErrorBox.h"
#include "platform/FrameFit.h"
#include "platform/Input.h"
#include "platform/KGameWindow.h"
#include "platform/OpenDocument.h"
#include "platform/WindowState.h"
#include "tests/support/RestoredState.h"
#include "tests/support/TestSupport.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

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
        {nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSoftwareRenderer(c.vendor, c.renderer), c.software)
            << (c.vendor ? c.vendor : "null") << " / " << (c.renderer ? c.renderer : "null");
    }
}

// The whole creation on SDL's offscreen driver: no display, a real Mesa context.
TEST(GameWindow, CreatesTheFullScreenContextHeadless) {
    // The destruction from outside below is remembered past the window; undone once it is gone.
    KRestoredState restored;
    restored.Keep(g_windowState.windowGone);
    restored.Keep(g_windowState.quitRequested);
    InstallRecorders();
    KGameWindow window;
    ASSERT_TRUE(window.CreateGameWindow(640, 480, 16, false, "Pikabo"));
    EXPECT_TRUE(RecordedMessages().empty());
    ASSERT_NE(KGameWindow::GetWindowHandle(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(static_cast<SDL_Window*>(KGameWindow::GetWindowHandle())),
                 "Pikabo");
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    ASSERT_NE(renderer, nullptr);
    if (IsSoftwareRenderer(vendor, renderer)) {
        EXPECT_FALSE(KGameWindow::IsHardwareAccelerated()) << renderer;
    }
    // Without a 640x480 mode the frame is scaled to fit the desktop, centred.
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(KGameWindow::GetWindowHandle()), &width,
                           &height);
    const KFrameFit fit = FitFrame(width, height, 640, 480);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], fit.x);
    EXPECT_EQ(viewport[1], height - fit.y - fit.height);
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
