// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One picture held as one OpenGL texture, and the class-wide screen description that turns
// the games' top-left, y-down coordinates into OpenGL's. Only this class knows that
// OpenGL's y axis points up.
#pragma once

#include <cstdint>
#include <initializer_list>

struct KDrawCommand;

class KGraphic {
  public:
    KGraphic();
    ~KGraphic();

    KGraphic(const KGraphic&) = delete;
    KGraphic& operator=(const KGraphic&) = delete;

    // Every caller passes hasAlpha true, keepPixels false, trueColour true.
    bool LoadPicture(const char* path, bool hasAlpha, bool keepPixels, bool trueColour);
    void FreePicture();
    // The picture's size in pixels (not the texture's); 0 when nothing is loaded.
    float GetWidth() const;
    float GetHeight() const;
    void SetBlendMode(bool normal);

    // Source rectangles are in picture pixels (top left origin); (x, y) is the screen
    // position of the destination's top-left corner.
    void Blit(float sx1, float sy1, float sx2, float sy2, int16_t x, int16_t y, bool flipX,
              bool flipY);
    void BlitAlpha(float sx1, float sy1, float sx2, float sy2, int16_t x, int16_t y, bool flipX,
                   bool flipY);
    void BlitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, int16_t x, int16_t y,
                         float angle, float zoom, float alpha, bool flipX, bool flipY);
    void BlitTiled(int16_t x, int16_t y, int16_t width, int16_t height, float repeat, float angle);

    static void SetScreenSize(int16_t width, int16_t height, int16_t bitsPerPixel);
    static void SetTextureFiltering(bool linear);
    static void DrawFilledRect(float x1, float y1, float x2, float y2, float r, float g, float b,
                               float a);
    static void SetClearColor(float r, float g, float b, float a);
    static void SetWorldView(float offsetX, float offsetY, float angle, float zoom, bool clear);
    static void ResetView();
    // The current drawing colour, which BlitAlpha multiplies into the texels (a fade).
    static void SetDrawColor(float r, float g, float b, float a);

    // Every operation above is a command of the frame being drawn. While the frame's commands
    // so far are those of the frame last shown, they are kept back instead of drawn; at the
    // first that differs, the frame is drawn from its start. Ends the frame: true when it must
    // be shown (drawn, it differs from the last frame shown or `mustShow` says the window lost
    // that picture), false when it is the same picture and nothing of it was drawn.
    static bool FinishFrame(bool mustShow);
    // Draws what the frame has kept back; the rest of it is drawn as it comes. Anything else
    // that uses OpenGL in the middle of a frame (a load, a read of the pixels) calls it first.
    static void DrawKeptBack();
    // Draws what is kept back and forgets the last frame shown: the next one is drawn whole.
    static void ForgetShownFrame();

    // For tests and tools.
    uint32_t GetTextureName() const { return textureName; }
    float GetTextureWidth() const { return textureWidth; }
    float GetTextureHeight() const { return textureHeight; }
    uint32_t GetTarget() const { return target; }
    const uint8_t* GetPixels() const { return pixels; }

    static int16_t g_screenWidth;
    static int16_t g_screenHeight;
    static int16_t g_screenDepth;
    static bool g_linearFiltering;
    // Whether drawing on a software renderer takes the state that gives the same pixels for
    // less work (graphics/DrawShortcuts.h); tests turn it off to draw the plain way.
    static bool g_drawShortcuts;

  private:
    void DrawBlit(float sx1, float sy1, float sx2, float sy2, int16_t x, int16_t y, bool flipX,
                  bool flipY);
    void DrawBlitAlpha(float sx1, float sy1, float sx2, float sy2, int16_t x, int16_t y, bool flipX,
                       bool flipY);
    void DrawBlitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, int16_t x, int16_t y,
                             float angle, float zoom, float alpha, bool flipX, bool flipY);
    void DrawBlitTiled(int16_t x, int16_t y, int16_t width, int16_t height, float repeat,
                       float angle);
    static void DrawRect(float x1, float y1, float x2, float y2, float r, float g, float b,
                         float a);
    static void DrawWorldView(float offsetX, float offsetY, float angle, float zoom, bool clear);

    // The frame's record (graphics/FrameRecord.cpp): true when the command is kept back, false
    // when the caller draws it now.
    static bool KeepBack(const KDrawCommand& command);
    static void Execute(const KDrawCommand& command);
    KDrawCommand PictureCommand(uint32_t op, bool flipX, bool flipY);
    static void SetValues(KDrawCommand& command, std::initializer_list<float> values);

    // `blended`: drawn with blending on, with the picture's factors.
    void DrawTexturedQuad(float sx1, float sy1, float sx2, float sy2, int x, int flippedY, int w,
                          int h, bool flipX, bool flipY, bool blended);

    uint32_t textureName = 0;
    // Which load made the texture: a count over the run, so a texture name or an object
    // that is used again for another picture never looks like the picture drawn before.
    uint32_t loadSerial = 0;
    uint8_t* pixels = nullptr;
    uint16_t blendSource = 0;
    uint16_t blendDestination = 0;
    float textureWidth = 0;
    float textureHeight = 0;
    uint32_t target = 0;
    float width = 0;
    float height = 0;
};
