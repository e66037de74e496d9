// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "graphics/KGraphic.h"

#include "graphics/Image.h"
#include "graphics/SystemPicture.h"
#include "platform/ErrorBox.h"
#include "platform/KGameWindow.h"
#include "platform/Translation.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

int16_t KGraphic::g_screenWidth = 0;
int16_t KGraphic::g_screenHeight = 0;
int16_t KGraphic::g_screenDepth = 0;
bool KGraphic::g_linearFiltering = false;
bool KGraphic::g_drawShortcuts = true;

namespace {

// The game's pictures need 1024 texels at most; a file asking for more than this is not
// one of ours and would cost hundreds of megabytes of zeros.
constexpr int kMaxTextureSide = 4096;

// The smallest power of two not below the side, and never less than 4.
int PowerOfTwoSide(int side) {
    int n = 2;
    do {
        n *= 2;
    } while (n < side);
    return n;
}

int MaxTextureSide() {
    GLint driverMax = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &driverMax);
    return driverMax > 0 ? std::min<int>(driverMax, kMaxTextureSide) : kMaxTextureSide;
}

// Without a current context (before the game window exists) OpenGL calls go nowhere.
bool HasCurrentContext() {
    return glGetString(GL_VERSION) != nullptr;
}

void ClearGlErrors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// Texels converted and uploaded at a time when the whole texture is not kept: a strip of
// rows this large, so that loading never holds a second copy of the whole picture.
constexpr size_t kStripBytes = 64 * 1024;

// The reader is chosen by the file's own name, never by the folders it lies in.
bool IsTgaName(const char* path) {
    const char* slash = strrchr(path, '/');
    return strstr(slash != nullptr ? slash + 1 : path, ".tga") != nullptr;
}

// The picture as RGBA texels, top row first, padded with zeros to the texture's size; null
// without the memory for it.
std::unique_ptr<uint8_t[]> MakeTexels(const KImage& image, int texW, int texH) {
    std::unique_ptr<uint8_t[]> texels(new (std::nothrow)
                                          uint8_t[size_t(texW) * size_t(texH) * 4]());
    if (texels) {
        ConvertImageToTexture(image, texels.get(), texW);
    }
    return texels;
}

// Writes the texture's level 0 strip by strip from the image: the same texels as MakeTexels
// gives, padding zero. False without the memory for a strip.
bool UploadStrips(uint32_t target, const KImage& image, int texW, int texH) {
    const size_t rowBytes = size_t(texW) * 4;
    const int rows = int(std::clamp<size_t>(kStripBytes / rowBytes, 1, size_t(texH)));
    std::unique_ptr<uint8_t[]> strip(new (std::nothrow) uint8_t[rowBytes * size_t(rows)]);
    if (!strip) {
        return false;
    }
    for (int y = 0; y < texH; y += rows) {
        const int count = std::min(rows, texH - y);
        memset(strip.get(), 0, rowBytes * size_t(count));
        ConvertImageRows(image, strip.get(), texW, y, count);
        glTexSubImage2D(target, 0, 0, y, texW, count, GL_RGBA, GL_UNSIGNED_BYTE, strip.get());
    }
    return true;
}

// A new texture on the target holding the texels (or, without them, the image converted
// strip by strip) as level 0, left bound with its target enabled; 0 when the driver has no
// memory for it.
GLuint UploadTexture(uint32_t target, const uint8_t* texels, const KImage& image, int texW,
                     int texH, GLint format) {
    GLuint name = 0;
    glLoadIdentity();
    glGenTextures(1, &name);
    glDisable(GL_TEXTURE_2D);
    glEnable(target);
    glBindTexture(target, name);
    ClearGlErrors();
    glTexImage2D(target, 0, format, texW, texH, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    const bool written = texels != nullptr ||
                         (glGetError() == GL_NO_ERROR && UploadStrips(target, image, texW, texH));
    if (!written || glGetError() == GL_OUT_OF_MEMORY) {
        glDeleteTextures(1, &name);
        return 0;
    }
    KGraphic::SetTextureFiltering(KGraphic::g_linearFiltering);
    // BlitTiled relies on the repeat; rectangle textures cannot repeat and refuse the mode.
    if (target == GL_TEXTURE_2D) {
        glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    return name;
}

} // namespace

KGraphic::KGraphic() {
    if (g_screenWidth == 0) {
        ReportError(Translate("Screen Dimensions not specified, you will not see anything"),
                    "KGraphic::SetScreenSize Not Called!");
    }
    target = GL_TEXTURE_2D;
    SetBlendMode(true);
}

KGraphic::~KGraphic() {
    FreePicture();
}

bool KGraphic::LoadPicture(const char* path, bool hasAlpha, bool keepPixels, bool trueColour) {
    // The upload changes the bound texture and the matrix the frame's commands kept back
    // would meet.
    DrawKeptBack();
    FreePicture();
    KImage image = IsTgaName(path) ? ReadTgaFile(path) : LoadSystemPicture(path);
    if (!image) {
        ReportError(path, Translate("file not found or out of memory"));
        return false;
    }
    const int w = ImageWidth(image);
    const int h = ImageHeight(image);
    // An empty picture would hold a texture while claiming to hold nothing; a depth the
    // conversion does not know (40 bits, say) would load as a success and draw nothing.
    const int depth = ImageBitsPerPixel(image);
    if ((depth != 24 && depth != 32) || w == 0 || h == 0) {
        ReportError(Translate("Non supported Format"), path);
        return false;
    }
    glLoadIdentity();
    glFlush();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    const bool rectangle = KGameWindow::HasTextureRectangle();
    const int side = PowerOfTwoSide(std::max(w, h));
    const int texW = rectangle ? w : side;
    const int texH = rectangle ? h : side;
    const uint32_t newTarget = rectangle ? GL_TEXTURE_RECTANGLE : GL_TEXTURE_2D;
    const GLint format =
        trueColour ? (hasAlpha ? GL_RGBA8 : GL_RGB8) : (hasAlpha ? GL_RGBA : GL_RGB);
    // Only a picture that keeps its pixels needs them whole; any other is converted on its way
    // into the texture.
    const bool fits = std::max(texW, texH) <= MaxTextureSide();
    std::unique_ptr<uint8_t[]> texels =
        fits && keepPixels ? MakeTexels(image, texW, texH) : nullptr;
    const GLuint name = fits && (texels || !keepPixels)
                            ? UploadTexture(newTarget, texels.get(), image, texW, texH, format)
                            : 0;
    if (name == 0) {
        ReportError(path, Translate("file not found or out of memory"));
        return false;
    }
    static uint32_t loads = 0;
    textureName = name;
    loadSerial = ++loads;
    target = newTarget;
    textureWidth = float(texW);
    textureHeight = float(texH);
    width = float(w);
    height = float(h);
    if (keepPixels) {
        pixels = texels.release();
    }
    return true;
}

void KGraphic::FreePicture() {
    delete[] pixels;
    pixels = nullptr;
    if (width > 0) {
        // Commands kept back may draw this texture.
        DrawKeptBack();
        glDeleteTextures(1, &textureName);
        textureName = 0;
        width = 0;
        height = 0;
    }
}

float KGraphic::GetWidth() const {
    return width;
}
float KGraphic::GetHeight() const {
    return height;
}

void KGraphic::SetBlendMode(bool normal) {
    DrawKeptBack();
    blendSource = GL_SRC_ALPHA;
    blendDestination = normal ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE;
}

void KGraphic::SetScreenSize(int16_t width, int16_t height, int16_t bitsPerPixel) {
    g_screenWidth = width;
    g_screenHeight = height;
    g_screenDepth = bitsPerPixel;
    if (!HasCurrentContext()) {
        g_linearFiltering = false;
        return;
    }
    SetTextureFiltering(false);
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
}

void KGraphic::SetTextureFiltering(bool linear) {
    DrawKeptBack();
    g_linearFiltering = linear;
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MAG_FILTER, filter);
}
