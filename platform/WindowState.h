// State of the one game window shared by the window set-up, the frame flip and the input
// code (inside the platform layer only).
#pragma once

#include <SDL.h>

#include <cstdint>

struct KWindowState {
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool quitRequested = false;
    // The window was destroyed from outside: nothing may be drawn into it any more.
    bool windowGone = false;
    bool hardwareAccelerated = false;
    bool swapControl = false;
    bool textureRectangle = false;
    // Video drivers without a window manager (offscreen, dummy) never give focus.
    bool alwaysInFront = false;
    // The game's frame in pixels; the window may be larger (letterboxed desktop full screen).
    int frameWidth = 640;
    int frameHeight = 480;
    // When the last frame ended, on the frame hold's 1 MHz counter.
    uint32_t lastFlipMicroseconds = 0;
};
extern KWindowState g_windowState;

// Sets the OpenGL viewport to the frame's place in the window's drawable area.
void UpdateFrameViewport();
// Sets the quit flag when the window is destroyed from outside the game.
void WatchWindowDestruction(SDL_Window* window);
// Handles one event taken from the queue.
void HandleWindowEvent(const SDL_Event& event);
