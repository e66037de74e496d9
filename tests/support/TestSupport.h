// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Headless fixtures shared by the test programs.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct KRecordedMessage {
    std::string title;
    std::string text;
};
struct KRecordedDocument {
    std::string path;
    bool maximized;
};

// Replaces the message boxes and the document launcher by recorders and clears what they
// recorded so far.
void InstallRecorders();
std::vector<KRecordedMessage>& RecordedMessages();
std::vector<KRecordedDocument>& RecordedDocuments();

// Tests wait for the sound device as long as it takes SDL to answer (30 s at most), where the
// game waits a moment: on a busy machine the dummy driver may answer late, and a test must
// not hear a device that is still opening. Every test program sets them before main.
constexpr int kTestSoundOpenWaitMs = 30000;
constexpr int kTestSoundCloseWaitMs = 30000;
void UseTestSoundDeviceWaits();

// Keeps every library loaded now, the OpenGL driver among them, until the process ends; for
// a test that makes its own context. Call it once the context is made.
void KeepLoadedLibraries();

// Colours as 0xRRGGBB, as KOffscreenGl::ReadPixel gives them.
// True when no channel of a and b differs by more than 3, what blending may round away.
bool IsNearColour(unsigned a, unsigned b);
// The colour `top` drawn at this opacity over `bottom`.
unsigned BlendColour(unsigned top, unsigned bottom, float opacity);

// The frame `draw` makes on a screen cleared to the colour, with the drawing shortcuts
// (graphics/DrawShortcuts.h) on or off, read back as RGBA bytes; g_drawShortcuts is left as
// asked, for the caller's fixture to put back.
class KOffscreenGl;
std::vector<unsigned char> ReadFrameDrawnWith(const KOffscreenGl& gl, bool shortcuts,
                                              const std::function<void()>& draw, float red = 0,
                                              float green = 0, float blue = 0);

// An OpenGL context on SDL's offscreen video driver with the game's 640 x 480 screen
// recorded for KGraphic, so pictures load and draw without a display.
class KOffscreenGl {
  public:
    KOffscreenGl();
    ~KOffscreenGl();
    KOffscreenGl(const KOffscreenGl&) = delete;
    KOffscreenGl& operator=(const KOffscreenGl&) = delete;

    bool IsReady() const { return context != nullptr; }
    // Reads the back buffer in game coordinates (origin top left): RGBA bytes.
    std::vector<unsigned char> ReadPixels() const;
    // One pixel of the back buffer, game coordinates, as 0xRRGGBB.
    unsigned ReadPixel(int x, int y) const;

  private:
    void* window = nullptr;
    void* context = nullptr;
};
