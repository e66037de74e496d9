// The one game window: display mode, OpenGL context, extension flags, quit flag and the
// per-frame flip. There is only ever one instance, so its state is class-wide and the
// picture, input and pacing code reach it without an object.
#pragma once

#include <cstdint>

class KGameWindow {
  public:
    // Clears the quit flag and the saved display mode.
    KGameWindow();
    // Releases the context and the display mode and sets the quit flag; the window itself
    // is left to the end of the process.
    ~KGameWindow();

    KGameWindow(const KGameWindow&) = delete;
    KGameWindow& operator=(const KGameWindow&) = delete;

    bool CreateGameWindow(int16_t width, int16_t height, int16_t bitsPerPixel, bool windowed,
                          const char* title);

    static bool IsHardwareAccelerated();
    static bool HasTextureRectangle();
    static void SetTextureRectangle(bool enabled);
    // The SDL window, or null before creation; owner of error boxes.
    static void* GetWindowHandle();

    // Shows the frame, handles one window message, holds the minimum frame time and waits
    // while the window is in the background.
    static void FlipFrame(bool waitWhileInactive);
    static bool IsQuitRequested();
    static void RequestQuit();

    bool SetDisplayMode(int16_t width, int16_t height, int16_t bitsPerPixel);
    void RestoreDisplayMode();
};

// Takes at most one pending window message and handles it.
void PumpMessages();

// The minimum frame time in milliseconds (14); 0 turns the hold and the swap interval off.
extern uint32_t g_minFrameTime;
