#include "graphics/KGraphic.h"

#include "graphics/Image.h"
#include "graphics/SystemPicture.h"
#include "platform/ErrorBox.h"
#include "platform/KGameWindow.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

int16_t KGraphic::g_screenWidth = 0;
int16_t KGraphic::g_screenHeight = 0;
int16_t KGraphic::g_screenDepth = 0;
bool KGraphic::g_linearFiltering = false;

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

// The picture as RGBA texels, top row first, padded with zeros to the texture's size; null
// when that texture would be beyond the driver or the memory.
std::unique_ptr<uint8_t[]> MakeTexels(const KImage& image, int texW, int texH) {
    if (std::max(texW, texH) > MaxTextureSide()) {
        return nullptr;
    }
    std::unique_ptr<uint8_t[]> texels(new (std::nothrow)
                                          uint8_t[size_t(texW) * size_t(texH) * 4]());
    if (texels) {
        ConvertImageToTexture(image, texels.get(), texW);
    }
    return texels;
}

// A new texture on the target holding the texels as level 0, left bound with its target
// enabled; 0 when the driver has no memory for it.
GLuint UploadTexture(uint32_t target, const uint8_t* texels, int texW, int texH, GLint format) {
    GLuint name = 0;
    glLoadIdentity();
    glGenTextures(1, &name);
    glDisable(GL_TEXTURE_2D);
    glEnable(target);
    glBindTexture(target, name);
    ClearGlErrors();
    glTexImage2D(target, 0, format, texW, texH, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    if (glGetError() == GL_OUT_OF_MEMORY) {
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
        ReportError("Screen Dimensions not specified, you will not see anything",
                    "KGraphic::SetScreenSize Not Called!");
    }
    target = GL_TEXTURE_2D;
    SetBlendMode(true);
}

KGraphic::~KGraphic() {
    FreePicture();
}

bool KGraphic::LoadPicture(const char* path, bool hasAlpha, bool keepPixels, bool trueColour) {
    FreePicture();
    KImage image = strstr(path, ".tga") != nullptr ? ReadTgaFile(path) : LoadSystemPicture(path);
    if (!image) {
        ReportError(path, "file not found or out of memory");
        return false;
    }
    const int w = ImageWidth(image);
    const int h = ImageHeight(image);
    // An empty picture would hold a texture while claiming to hold nothing.
    if (ImageBitsPerPixel(image) < 24 || w == 0 || h == 0) {
        ReportError("Non supported Format", path);
        return false;
    }
    glLoadIdentity();
    glFlush();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    const bool rectangle = KGameWindow::HasTextureRectangle();
    const int side = PowerOfTwoSide(std::max(w, h));
    const int texW = rectangle ? w : side;
    const int texH = rectangle ? h : side;
    std::unique_ptr<uint8_t[]> texels = MakeTexels(image, texW, texH);
    image = {};
    const uint32_t newTarget = rectangle ? GL_TEXTURE_RECTANGLE : GL_TEXTURE_2D;
    const GLint format =
        trueColour ? (hasAlpha ? GL_RGBA8 : GL_RGB8) : (hasAlpha ? GL_RGBA : GL_RGB);
    const GLuint name = texels ? UploadTexture(newTarget, texels.get(), texW, texH, format) : 0;
    if (name == 0) {
        ReportError(path, "file not found or out of memory");
        return false;
    }
    textureName = name;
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
    g_linearFiltering = linear;
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MAG_FILTER, filter);
}

void KGraphic::SetDrawColor(float r, float g, float b, float a) {
    glColor4f(r, g, b, a);
}
