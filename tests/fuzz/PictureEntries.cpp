// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture readers: a TGA file, and the JPEG page through the system picture decoder.
// Both hand back the in-memory TGA layout, which LoadPicture converts to texture pixels;
// the conversion runs here without OpenGL.
#include "graphics/Image.h"
#include "graphics/SystemPicture.h"
#include "tests/fuzz/FuzzEntries.h"
#include "tests/fuzz/FuzzSupport.h"

#include <memory>
#include <string>

namespace {

// Converts as LoadPicture does, but into a destination exactly as large as the conversion
// may write (rows of the picture's own width), so that a single byte written past the rows
// it was given is caught. Only the depths that are converted get a destination: for them the
// pixels are in the file, so its size bounds the destination's.
void ConvertTightly(const KImage& image) {
    FuzzCheck(ImageHoldsItsPixels(image), "a reader returned an image shorter than its header");
    const int depth = ImageBitsPerPixel(image);
    const int w = ImageWidth(image);
    const int h = ImageHeight(image);
    if ((depth != 24 && depth != 32) || w == 0 || h == 0) {
        return;
    }
    const size_t bytes = size_t(w) * size_t(h) * 4;
    std::unique_ptr<uint8_t[]> texels(new uint8_t[bytes]());
    ConvertImageToTexture(image, texels.get(), w);
    if (depth == 24) {
        for (size_t i = 3; i < bytes; i += 4) {
            FuzzCheck(texels[i] == 255, "a 24-bit picture has a texel that is not opaque");
        }
    }
}

} // namespace

void FuzzTgaInput(const uint8_t* bytes, size_t size) {
    std::string path = WriteFuzzInput("input.tga", bytes, size);
    if (path.empty()) {
        return;
    }
    KImage image = ReadTgaFile(path.c_str());
    if (image) {
        ConvertTightly(image);
    }
}

void FuzzJpegInput(const uint8_t* bytes, size_t size) {
    std::string path = WriteFuzzInput("page.jpg", bytes, size);
    if (path.empty()) {
        return;
    }
    KImage image = LoadSystemPicture(path.c_str());
    if (!image) {
        return;
    }
    FuzzCheck(ImageBitsPerPixel(image) == 24, "a decoded JPEG is not 24 bits per pixel");
    FuzzCheck(image.size ==
                  kImageHeaderSize + size_t(ImageWidth(image)) * size_t(ImageHeight(image)) * 3,
              "a decoded JPEG's size does not match its header");
    ConvertTightly(image);
}
