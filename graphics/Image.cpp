// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "graphics/Image.h"

#include "platform/DataFile.h"
#include "platform/ErrorBox.h"
#include "platform/Translation.h"

#include <cstring>

namespace {

constexpr uint8_t kPrefix[4] = {'p', 'i', 'h', 's'};

int ReadU16(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}

constexpr KReadMessages kTgaReadMessages = {
    TranslatableText("Could not open file"), TranslatableText("file is 0 byte"),
    TranslatableText("Out of memory"), TranslatableText("Out of data to read")};

} // namespace

int ImageWidth(const KImage& image) {
    return ReadU16(&image.bytes[12]);
}
int ImageHeight(const KImage& image) {
    return ReadU16(&image.bytes[14]);
}
int ImageBitsPerPixel(const KImage& image) {
    return image.bytes[16];
}

// Image editors put a free-text ID of up to 255 bytes between the header and the pixels.
size_t ImagePixelOffset(const KImage& image) {
    return kImageHeaderSize + image.bytes[0];
}

bool ImageHoldsItsPixels(const KImage& image) {
    if (!image || image.size < kImageHeaderSize || image.size < ImagePixelOffset(image)) {
        return false;
    }
    const int depth = ImageBitsPerPixel(image);
    if (depth != 24 && depth != 32) {
        return true;
    }
    const size_t pixelBytes =
        size_t(ImageWidth(image)) * size_t(ImageHeight(image)) * size_t(depth / 8);
    return image.size - ImagePixelOffset(image) >= pixelBytes;
}

KImage ReadTgaFile(const char* path) {
    KFileBytes file = ReadDataFile(path);
    if (const char* failure = ReadFailureMessage(file.result, kTgaReadMessages)) {
        ReportError(Translate(failure), path);
        return {};
    }
    KImage image{std::move(file.bytes), file.size};
    // The prefix goes where it lies, so the file's bytes are the image without a second copy.
    if (image.size >= sizeof kPrefix &&
        std::memcmp(image.bytes.get(), kPrefix, sizeof kPrefix) == 0) {
        image.size -= sizeof kPrefix;
        std::memmove(image.bytes.get(), image.bytes.get() + sizeof kPrefix, image.size);
    }
    // A header that promises more pixels than the file holds is refused like a short read,
    // so nothing downstream ever reads past the end of the block.
    if (!ImageHoldsItsPixels(image)) {
        ReportError(Translate("Out of data to read"), path);
        return {};
    }
    return image;
}

void ConvertImageToTexture(const KImage& image, uint8_t* destination, int textureWidth) {
    if (image) {
        ConvertImageRows(image, destination, textureWidth, 0, ImageHeight(image));
    }
}

void ConvertImageRows(const KImage& image, uint8_t* destination, int textureWidth, int firstRow,
                      int rowCount) {
    const int depth = ImageBitsPerPixel(image);
    if ((depth != 24 && depth != 32) || !ImageHoldsItsPixels(image)) {
        return;
    }
    const int w = ImageWidth(image);
    const int h = ImageHeight(image);
    const int bytesPerPixel = depth / 8;
    const uint8_t* pixels = &image.bytes[ImagePixelOffset(image)];
    for (int y = firstRow; y < h && y < firstRow + rowCount; ++y) {
        // Rows are stored bottom first; the texture wants the top row first.
        const uint8_t* source = pixels + size_t(h - 1 - y) * size_t(w) * bytesPerPixel;
        uint8_t* target = destination + size_t(y - firstRow) * size_t(textureWidth) * 4;
        for (int x = 0; x < w; ++x, source += bytesPerPixel, target += 4) {
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
            target[3] = bytesPerPixel == 4 ? source[3] : 255;
        }
    }
}
