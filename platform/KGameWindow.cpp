#include "platform/KGameWindow.h"

#include "graphics/KGraphic.h"
#include "platform/ErrorBox.h"
#include "platform/FrameTarget.h"
#include "platform/Input.h"
#include "platform/Paths.h"
#include "platform/SoftwareRenderer.h"
#include "platform/WindowState.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstring>
#include <initializer_list>

namespace {

SDL_DisplayMode g_savedMode{};
SDL_DisplayMode g_gameMode{};
bool g_hasGameMode = false;

// Stands for registering the window class: the video system must start.
bool StartVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    // A close request only sets the quit flag; SDL_QUIT is left to the session's end.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The mouse is polled; a pointer grab held from a press would keep every click away from
    // a message box that the press brought up.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    g_windowState.alwaysInFront = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                                                        std::strcmp(driver, "dummy") == 0);
    return true;
}

// Input is polled; these events are never read, so they must not pile up in the queue.
void IgnoreInputEvents() {
    SDL_StopTextInput();
    for (Uint32 type :
         {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_KEYDOWN,
          SDL_KEYUP, SDL_TEXTINPUT, SDL_TEXTEDITING, SDL_TEXTEDITING_EXT, SDL_FINGERDOWN,
          SDL_FINGERUP, SDL_FINGERMOTION, SDL_MULTIGESTURE, SDL_DOLLARGESTURE}) {
        SDL_EventState(type, SDL_IGNORE);
    }
}

bool FindDisplayMode(int width, int height, int bitsPerPixel, SDL_DisplayMode* found) {
    bool any = false;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) != 0 || mode.w != width || mode.h != height) {
            continue;
        }
        // Modes come sorted best first; one of the asked depth is preferred.
        if (static_cast<int>(SDL_BITSPERPIXEL(mode.format)) == bitsPerPixel) {
            *found = mode;
            return true;
        }
        if (!any) {
            *found = mode;
            any = true;
        }
    }
    return any;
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

enum class KWindowResult { kMade, kNoWindow, kNoPixelFormat };

// The window's pixel format is chosen when it is made: an accelerated one first, then any.
KWindowResult MakeWindow(const char* title, int width, int height, Uint32 flags, int bitsPerPixel) {
    const int position = SDL_WINDOWPOS_CENTERED;
    for (bool accelerated : {true, false}) {
        SetPixelFormatAttributes(bitsPerPixel, accelerated);
        g_windowState.window = SDL_CreateWindow(title, position, position, width, height,
                                                flags | SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (g_windowState.window != nullptr) {
            g_windowState.hardwareAccelerated = accelerated;
            return KWindowResult::kMade;
        }
    }
    g_windowState.hardwareAccelerated = false;
    // Tell a window system that makes no window at all from one without OpenGL formats.
    SDL_Window* plain =
        SDL_CreateWindow(title, position, position, width, height, SDL_WINDOW_HIDDEN);
    if (plain == nullptr) {
        return KWindowResult::kNoWindow;
    }
    SDL_DestroyWindow(plain);
    ReportError("Could not initialize openGL", "Please install your video drivers");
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
        ReportError("Could not create openGL Context", "OpenGl error");
        return false;
    }
    g_windowState.context = context;
    if (SDL_GL_MakeCurrent(g_windowState.window, context) != 0) {
        ReportError("Could not make  openGL Context", "OpenGl error");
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
    g_savedMode = {};
}

KGameWindow::~KGameWindow() {
    if (g_windowState.context != nullptr) {
        ReleaseFrameTarget();
        SDL_GL_MakeCurrent(g_windowState.window, nullptr);
        SDL_GL_DeleteContext(g_windowState.context);
        g_windowState.context = nullptr;
    }
    RestoreDisplayMode();
    g_windowState.quitRequested = true;
}

bool KGameWindow::CreateGameWindow(int16_t width, int16_t height, int16_t bitsPerPixel,
                                   bool windowed, const char* title) {
    KGraphic::SetScreenSize(width, height, bitsPerPixel);
    if (!StartVideo()) {
        return false;
    }
    Uint32 flags = 0;
    if (!windowed) {
        // Where the display has no mode of the game's size, the desktop's own mode is kept
        // and the frame is scaled to fit it.
        flags = SetDisplayMode(width, height, bitsPerPixel) ? SDL_WINDOW_FULLSCREEN
                                                            : SDL_WINDOW_FULLSCREEN_DESKTOP;
    } else if (bitsPerPixel != -1) {
        SetDisplayMode(-1, -1, bitsPerPixel);
    }
    g_windowState.frameWidth = width;
    g_windowState.frameHeight = height;
    int windowWidth = width;
    int windowHeight = height;
    SDL_Rect desktop{};
    if (flags == SDL_WINDOW_FULLSCREEN_DESKTOP && SDL_GetDisplayBounds(0, &desktop) == 0) {
        // Made as large as the desktop and borderless, so it covers the screen even where no
        // window manager carries out the full-screen request.
        windowWidth = desktop.w;
        windowHeight = desktop.h;
        flags |= SDL_WINDOW_BORDERLESS;
    }
    CapSoftwareRendererThreads(windowWidth, windowHeight, width, height);
    const KWindowResult made = MakeWindow(title, windowWidth, windowHeight, flags, bitsPerPixel);
    if (made == KWindowResult::kNoWindow) {
        return false;
    }
    if (made == KWindowResult::kNoPixelFormat) {
        ReportError("Could not select fixel format",
                    "OpenGl error : video drivers probably missing.");
        return false;
    }
    SDL_Window* window = g_windowState.window;
    if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN) {
        SDL_SetWindowDisplayMode(window, &g_gameMode);
    }
    SDL_ShowWindow(window);
    // A full-screen game takes the keyboard focus itself, also where no window manager
    // would hand it over.
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
    IgnoreInputEvents();
    WatchWindowDestruction(window);
    InitInput(window);
    const bool hasContext = CreateGLContext();
    EndSoftwareRendererThreadCap();
    if (!hasContext) {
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

bool KGameWindow::SetDisplayMode(int16_t width, int16_t height, int16_t bitsPerPixel) {
    if (!StartVideo()) {
        return false;
    }
    SDL_GetDesktopDisplayMode(0, &g_savedMode);
    // The colour depth of a running desktop cannot be changed here: only a full mode is.
    g_hasGameMode =
        width > 0 && height > 0 && FindDisplayMode(width, height, bitsPerPixel, &g_gameMode);
    return g_hasGameMode;
}

void KGameWindow::RestoreDisplayMode() {
    SDL_Window* window = g_windowState.window;
    if (window == nullptr || g_windowState.windowGone) {
        return;
    }
    // Leaving the mode-changing full screen puts the desktop's mode back.
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN) {
        SDL_SetWindowFullscreen(window, 0);
        SDL_HideWindow(window);
    }
}
