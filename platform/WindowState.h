// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// State of the one game window shared by the window set-up, the frame flip and the input
// code (inside the platform layer only).
#pragma once

#include "platform/MonitorChoice.h"

#include <SDL.h>

#include <cstdint>

struct KWindowState {
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool quitRequested = false;
    // The window was uncovered or resized since the last TakeRedrawRequest: what it showed is
    // gone, and a screen drawn only once must draw itself again.
    bool redrawRequested = false;
    // What the window showed may be gone (a new window, uncovered, resized, the frame refitted,
    // back from the background): the next frame is shown whatever it draws.
    bool frameLost = true;
    // The frame being finished is the picture already on the screen: the next FlipFrame
    // neither draws it onto the window nor swaps.
    bool keepShownFrame = false;
    // The window was destroyed from outside: nothing may be drawn into it any more.
    bool windowGone = false;
    // Full screen: the window covers one monitor and follows it when the screen changes.
    bool fullScreen = false;
    bool hardwareAccelerated = false;
    bool swapControl = false;
    bool textureRectangle = false;
    // Video drivers without a window manager (offscreen, dummy) never give focus.
    bool alwaysInFront = false;
    // A window just made is in front: the player has just asked for it. It counts as in
    // front until the window system first says otherwise (focus given, taken or the window
    // minimized), however long it takes to hand the focus over.
    bool frontUntilTold = false;
    // The window system has given the window the focus, and SDL has not passed it on yet.
    bool focusArriving = false;
    uint32_t focusArrivingSince = 0;
    // The game's frame in pixels; the window may be larger (letterboxed desktop full screen).
    int frameWidth = 640;
    int frameHeight = 480;
    // When the last frame ended, on the frame hold's 1 MHz counter.
    uint32_t lastFlipMicroseconds = 0;
};
extern KWindowState g_windowState;

// Sets the OpenGL viewport to the frame's place in the window's drawable area.
void UpdateFrameViewport();
// Handles one event taken from the queue.
void HandleWindowEvent(const SDL_Event& event);

// Sees every event as it arrives, before the queue that hands out one per frame: input events
// go to the input layer and are never queued, the window system's own messages go to the
// window watch. Installed when the video system starts, and kept.
void InstallEventFilter();
// Starts and ends the watch over the game window: its focus, its destruction from outside.
void WatchWindow(SDL_Window* window);
void StopWatchingWindow();

// The window system's side of the watch (X11; nothing elsewhere). Starts watching the
// window's destruction and focus; true when the window is an X11 one.
bool WatchWindowSystem(SDL_Window* window);
// A message from the window system; true when it must wake a wait (the focus given, the
// window destroyed).
bool NoteWindowSystemMessage(const SDL_SysWMmsg* message);
// The monitors and the pointer's place now (X11: as the desktop divides the screen; other
// systems: SDL's displays).
struct KScreenLayoutReading {
    KMonitorLayout layout;
    bool pointerKnown = false;
    int pointerX = 0;
    int pointerY = 0;
};
KScreenLayoutReading ReadScreenLayout();
// Starts and ends following changes of the screen's size and monitors (X11).
void WatchScreenChanges(SDL_Window* window);
void StopWatchingScreenChanges();
// After a change of the screen, a full-screen window covers the monitor that holds most of
// it (else the primary one) exactly again. Called once a frame; the game in the background
// refits when it is in front again.
void RefitToScreen();

// The screensaver is held off while the game is in front and allowed while it is behind
// another window, minimised or gone; the release reaches the X server too, where no D-Bus
// screensaver service took the hold.
void HoldOffScreenSaver();
void AllowScreenSaver();

// Once the video system runs: a lost connection to the display server (X11) ends the game
// with one line on standard error.
void WatchDisplayServer();
// Asks the window manager, before the window is first shown, to show it full screen. True
// when that was done (X11); SDL's own full-screen switch waits up to 100 ms for a change
// the manager has already made at mapping time, or that no manager ever makes.
bool AskFullScreenBeforeShowing(SDL_Window* window);
