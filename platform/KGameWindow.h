// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one game window: OpenGL context, extension flags, quit flag and the per-frame flip.
// There is only ever one instance, so its state is class-wide and the picture, input and
// pacing code reach it without an object. The display's mode is never changed: full screen
// covers the desktop at its own mode, the frame scaled to fit between bars.
#pragma once

#include <cstdint>

struct SDL_Window;

class KGameWindow {
  public:
    // Clears the quit flag.
    KGameWindow();
    // Releases the context and the window and sets the quit flag.
    ~KGameWindow();

    KGameWindow(const KGameWindow&) = delete;
    KGameWindow& operator=(const KGameWindow&) = delete;

    // Full screen, or (windowed) an ordinary resizable window of the frame's size; either way
    // the frame is scaled to fit the window and letterboxed.
    bool CreateGameWindow(int16_t width, int16_t height, int16_t bitsPerPixel, bool windowed,
                          const char* title);
    // Starts the video system and loads the OpenGL driver ahead of CreateGameWindow, showing
    // nothing; the start-up dialog does it while it waits for the player.
    static void PrepareVideo();

    static bool IsHardwareAccelerated();
    static bool HasTextureRectangle();
    static void SetTextureRectangle(bool enabled);
    // The SDL window, or null before creation; owner of error boxes.
    static void* GetWindowHandle();

    // Shows the frame, handles one window message, holds the minimum frame time and waits
    // while the window is in the background.
    static void FlipFrame(bool waitWhileInactive);
    static bool IsQuitRequested();
    // The window was destroyed from outside (not closed): its context and the window itself
    // are left to the process's end, which must come without putting them away.
    static bool WasDestroyedFromOutside();
    static void RequestQuit();
    // True once after the window was uncovered or resized (seen by the message handling of
    // FlipFrame or PumpMessages). The scenes draw every frame and need not ask; a screen drawn
    // once and then left standing, as the missing-driver page is, draws itself again.
    static bool TakeRedrawRequest();
    // True once after what the window shows may have been lost: on a new window, once it was
    // uncovered, resized, its frame refitted, or it came back from the background.
    static bool TakeFrameLost();
    // The frame being finished is the picture already on the screen: the next FlipFrame skips
    // drawing it onto the window and the swap, and paces, handles messages and reads the
    // input as for any frame.
    static void KeepShownFrame();
};

// Test seam: makes the game window instead of SDL_CreateWindow (null restores it), so that
// the creation's failures can be tried on any driver.
using KWindowCreator = SDL_Window* (*)(const char* title, int x, int y, int width, int height,
                                       uint32_t flags);
void SetWindowCreator(KWindowCreator creator);

// True when the environment names a desktop display (X11's DISPLAY, WAYLAND_DISPLAY) or
// asks SDL for a video driver of its choice (SDL_VIDEODRIVER: the tests' offscreen one, a
// console's). Without any, there is nowhere to show a window or a message box.
bool HasDesktopDisplay();

// Takes at most one pending window message and handles it.
void PumpMessages();

// The minimum frame time in milliseconds (14); 0 turns the hold and the swap interval off.
extern uint32_t g_minFrameTime;
