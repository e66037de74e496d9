// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/KGameWindow.h"

#include "graphics/KGraphic.h"
#include "platform/ErrorBox.h"
#include "platform/FrameTarget.h"
#include "platform/Input.h"
#include "platform/Paths.h"
#include "platform/SoftwareRenderer.h"
#include "platform/WindowState.h"

#include "BuildInfo.h"
#include "platform/Translation.h"

#include <GL/gl.h>
#include <SDL.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

KWindowCreator g_windowCreator = nullptr;

// SDL turns SIGINT and SIGTERM into a quit request once its video system runs. Started early
// (while the start-up dialog waits), nothing would read that request before the window
// exists, so until then the signals keep their default effect and end the program at once.
struct KHeldSignal {
    int number;
    bool held = false;
    struct sigaction saved {};
};
KHeldSignal g_heldSignals[] = {{SIGINT}, {SIGTERM}};

void HoldBackQuitSignals() {
    for (KHeldSignal& signal : g_heldSignals) {
        struct sigaction current {};
        sigaction(signal.number, nullptr, &current);
        // A signal the program was started to ignore stays ignored.
        if (signal.held || current.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        sigemptyset(&plain.sa_mask);
        sigaction(signal.number, &plain, &signal.saved);
        signal.held = true;
    }
}

void GiveBackQuitSignals() {
    for (KHeldSignal& signal : g_heldSignals) {
        if (signal.held) {
            sigaction(signal.number, &signal.saved, nullptr);
            signal.held = false;
        }
    }
}

// What the desktop is told before the video system starts: the program's name, its class
// (the desktop entry's id, so a dock shows the window under the program's icon) and the
// screensaver's handling, which the frame flip takes over.
void NameTheProgram() {
    SDL_SetHint(SDL_HINT_APP_NAME, "Pikabo");
    SDL_SetHint(SDL_HINT_SCREENSAVER_INHIBIT_ACTIVITY_NAME, "Pikabo");
    // The screensaver is held off only while the game is in front, not from the start.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SDL reads the class from the environment, not from its hints; one set by the user wins.
    setenv("SDL_VIDEO_X11_WMCLASS", PIKABO_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", PIKABO_APP_ID, 0);
    // Wayland has no real display modes; SDL's imitated ones are stretched to the whole
    // screen. The game never changes the mode, so none is offered.
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_MODE_EMULATION, "0");
}

bool IsDriver(const char* name) {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, name) == 0;
}

// The offscreen and dummy drivers are for tests: they run only when the environment asks for
// them. A desktop whose display cannot be reached must not fall back to them, where the game
// would wait for a click on a page nobody sees.
bool IsRequestedDriver() {
    if (!IsDriver("offscreen") && !IsDriver("dummy")) {
        return true;
    }
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked != nullptr && SDL_strcasecmp(asked, SDL_GetCurrentVideoDriver()) == 0;
}

// Stands for registering the window class: the video system must start.
bool StartVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        NameTheProgram();
        // A close request only sets the quit flag; SDL_QUIT is left to the session's end.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // The mouse is polled; a pointer grab held from a press would keep every click away
        // from a message box that the press brought up.
        SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return false;
        }
        if (!IsRequestedDriver()) {
            std::fprintf(stderr,
                         Translate("No display could be reached (SDL chose its %s driver).\n"),
                         SDL_GetCurrentVideoDriver());
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
    }
    g_windowState.alwaysInFront = IsDriver("offscreen") || IsDriver("dummy");
    InstallEventFilter();
    // GTK puts its own handler in place when the start-up dialog opens its display.
    WatchDisplayServer();
    return true;
}

// Input is polled; the events the game never reads must not pile up in the queue. Button
// and key events pass the window watch, which keeps them out of it too.
void IgnoreUnreadEvents() {
    SDL_StopTextInput();
    for (Uint32 type :
         {SDL_MOUSEMOTION, SDL_MOUSEWHEEL, SDL_TEXTINPUT, SDL_TEXTEDITING, SDL_TEXTEDITING_EXT,
          SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION, SDL_MULTIGESTURE, SDL_DOLLARGESTURE}) {
        SDL_EventState(type, SDL_IGNORE);
    }
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_EventState(type, SDL_ENABLE);
    }
}

void SetPixelFormatAttributes(int bitsPerPixel, bool accelerated) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_BUFFER_SIZE, bitsPerPixel > 0 ? bitsPerPixel : 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // The drawing is OpenGL 1.1 immediate mode.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, accelerated ? 1 : 0);
}

// Where and how large the window is made, and with which flags.
struct KWindowShape {
    int x;
    int y;
    int width;
    int height;
    Uint32 flags;
    // Full screen asked of the window manager directly (X11) instead of through SDL.
    bool askFullScreen;
};

// Full screen keeps the desktop's mode: the window covers one monitor, the one holding the
// pointer (else the primary), and the frame is scaled to fit it, between bars. On X11 it is
// made at that monitor's place and size and borderless, so it covers the monitor even where
// no window manager carries out the full-screen request; it is resizable, so that no size
// hint keeps a window manager from fitting it. Elsewhere SDL's own full screen goes to that
// display. Windowed, it is an ordinary window of the frame's size, centred on that monitor,
// that the player may resize.
KWindowShape ChooseWindowShape(int width, int height, bool windowed) {
    const KScreenLayoutReading screen = ReadScreenLayout();
    const int chosen =
        ChooseStartMonitor(screen.layout, screen.pointerKnown, screen.pointerX, screen.pointerY);
    KScreenRect monitor{0, 0, width, height};
    if (chosen >= 0) {
        monitor = screen.layout.monitors[chosen];
    }
    const bool x11 = IsDriver("x11");
    const int centred = SDL_WINDOWPOS_CENTERED_DISPLAY(chosen >= 0 ? chosen : 0);
    if (windowed) {
        if (x11 && chosen >= 0) {
            return {monitor.x + (monitor.width - width) / 2,
                    monitor.y + (monitor.height - height) / 2,
                    width,
                    height,
                    SDL_WINDOW_RESIZABLE,
                    false};
        }
        return {centred, centred, width, height, SDL_WINDOW_RESIZABLE, false};
    }
    // On X11 the manager is asked before the window is shown; SDL's own switch would sleep.
    if (x11) {
        return {monitor.x,
                monitor.y,
                monitor.width,
                monitor.height,
                SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE,
                true};
    }
    return {centred,
            centred,
            monitor.width,
            monitor.height,
            SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP,
            false};
}

// The driver is loaded once and kept for the rest of the run, also after the window goes:
// SDL would unload it with the last window, and a later window (the tests make many) would
// pay for loading it again; the driver does not give back all it took either.
void HoldOpenGlDriver() {
    // Mesa's software renderer settles its number of threads as it loads.
    CapSoftwareRendererThreads(g_windowState.frameWidth, g_windowState.frameHeight);
    SDL_GL_LoadLibrary(nullptr);
    EndSoftwareRendererThreadCap();
}

SDL_Window* CreateWindow(const char* title, const KWindowShape& shape, Uint32 flags) {
    return g_windowCreator
               ? g_windowCreator(title, shape.x, shape.y, shape.width, shape.height, flags)
               : SDL_CreateWindow(title, shape.x, shape.y, shape.width, shape.height, flags);
}

enum class KWindowResult { kMade, kNoWindow, kNoPixelFormat };

// The window's pixel format is chosen when it is made: an accelerated one first, then any.
// It is made hidden, so that nothing shows before it is complete.
KWindowResult MakeWindow(const char* title, const KWindowShape& shape, int bitsPerPixel) {
    for (bool accelerated : {true, false}) {
        SetPixelFormatAttributes(bitsPerPixel, accelerated);
        g_windowState.window =
            CreateWindow(title, shape, shape.flags | SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (g_windowState.window != nullptr) {
            g_windowState.hardwareAccelerated = accelerated;
            return KWindowResult::kMade;
        }
    }
    g_windowState.hardwareAccelerated = false;
    // Tell a window system that makes no window at all from one without OpenGL formats.
    SDL_Window* plain = CreateWindow(title, shape, SDL_WINDOW_HIDDEN);
    if (plain == nullptr) {
        return KWindowResult::kNoWindow;
    }
    SDL_DestroyWindow(plain);
    ReportError(Translate("Could not initialize openGL"),
                Translate("Please install your video drivers"));
    return KWindowResult::kNoPixelFormat;
}

bool CreateGLContext() {
    SDL_GLContext context = SDL_GL_CreateContext(g_windowState.window);
    if (context == nullptr) {
        // Some drivers refuse a profile request; a plain context is a compatibility one.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
        context = SDL_GL_CreateContext(g_windowState.window);
    }
    if (context == nullptr) {
        ReportError(Translate("Could not create openGL Context"), Translate("OpenGl error"));
        return false;
    }
    g_windowState.context = context;
    if (SDL_GL_MakeCurrent(g_windowState.window, context) != 0) {
        ReportError(Translate("Could not make  openGL Context"), Translate("OpenGl error"));
        return false;
    }
    return true;
}

void ReadExtensionFlags() {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions != nullptr) {
        g_windowState.textureRectangle = std::strstr(extensions, "GL_EXT_texture_rectangle") ||
                                         std::strstr(extensions, "GL_NV_texture_rectangle");
    }
    // Swap control lives in the window system's extensions here: SDL asks for it, and a
    // refusal means there is none.
    g_windowState.swapControl = SDL_GL_SetSwapInterval(1) == 0;
}

} // namespace

KGameWindow::KGameWindow() {
    g_windowState.quitRequested = false;
    g_windowState.redrawRequested = false;
    g_windowState.frameLost = true;
    g_windowState.keepShownFrame = false;
}

KGameWindow::~KGameWindow() {
    SDL_Window* window = g_windowState.window;
    if (g_windowState.context != nullptr) {
        ReleaseFrameTarget();
        if (!g_windowState.windowGone) {
            SDL_GL_MakeCurrent(window, nullptr);
        }
        SDL_GL_DeleteContext(g_windowState.context);
        g_windowState.context = nullptr;
    }
    if (window != nullptr) {
        AllowScreenSaver();
        StopWatchingWindow();
        InitInput(nullptr);
        SDL_DestroyWindow(window);
        g_windowState.window = nullptr;
    }
    // Read for the window's place even when no window could be made.
    StopWatchingScreenChanges();
    g_windowState.windowGone = false;
    g_windowState.fullScreen = false;
    g_windowState.quitRequested = true;
}

void KGameWindow::PrepareVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return;
    }
    if (StartVideo()) {
        HoldBackQuitSignals();
        // Loading the driver is most of the window's cost: with the software renderer it
        // builds its code generator. Nothing is shown.
        HoldOpenGlDriver();
    }
}

bool KGameWindow::CreateGameWindow(int16_t width, int16_t height, int16_t bitsPerPixel,
                                   bool windowed, const char* title) {
    KGraphic::SetScreenSize(width, height, bitsPerPixel);
    GiveBackQuitSignals();
    if (!StartVideo()) {
        return false;
    }
    HoldOpenGlDriver();
    g_windowState.frameWidth = width;
    g_windowState.frameHeight = height;
    g_windowState.fullScreen = !windowed;
    const KWindowShape shape = ChooseWindowShape(width, height, windowed);
    const KWindowResult made = MakeWindow(title, shape, bitsPerPixel);
    if (made == KWindowResult::kNoWindow) {
        return false;
    }
    if (made == KWindowResult::kNoPixelFormat) {
        ReportError(Translate("Could not select fixel format"),
                    Translate("OpenGl error : video drivers probably missing."));
        return false;
    }
    SDL_Window* window = g_windowState.window;
    if (shape.askFullScreen) {
        AskFullScreenBeforeShowing(window);
    }
    IgnoreUnreadEvents();
    WatchWindow(window);
    SDL_ShowWindow(window);
    // The game takes the keyboard focus itself, also where no window manager would hand
    // it over.
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
    // In front: the screensaver is held off until the game goes behind another window.
    HoldOffScreenSaver();
    InitInput(window);
    if (!CreateGLContext()) {
        return false;
    }
    ReadExtensionFlags();
    KGraphic::SetScreenSize(width, height, bitsPerPixel);
    InitInput(window);
    InitDataFolder();
    UpdateFrameViewport();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    FlipFrame(true);
    if (IsSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_VENDOR)),
                           reinterpret_cast<const char*>(glGetString(GL_RENDERER)))) {
        g_windowState.hardwareAccelerated = false;
    }
    KGraphic::ResetView();
    return true;
}

bool HasDesktopDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') {
            return true;
        }
    }
    return false;
}

void SetWindowCreator(KWindowCreator creator) {
    g_windowCreator = creator;
}
