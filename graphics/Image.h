// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The in-memory picture both readers hand to KGraphic::LoadPicture: an uncompressed
// true-colour TGA as stored on disk. An 18-byte header (width at bytes 12-13, height at
// 14-15, little-endian, bits per pixel at byte 16), then an image ID of as many bytes as
// header byte 0 says (none in the game's files), then rows of B, G, R (, A) pixels, packed,
// bottom row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

constexpr size_t kImageHeaderSize = 18;

struct KImage {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;

    explicit operator bool() const { return bytes != nullptr; }
};

int ImageWidth(const KImage& image);
int ImageHeight(const KImage& image);
int ImageBitsPerPixel(const KImage& image);
// Where the pixels start: after the header and the image ID (its length is header byte 0).
size_t ImagePixelOffset(const KImage& image);
// True when the image holds the header, its image ID and, for the depths that are converted
// (24 and 32 bits), every pixel its header promises.
bool ImageHoldsItsPixels(const KImage& image);

// Reads a TGA file whole, dropping an optional "pihs" prefix. Returns an empty image after
// reporting what went wrong; a name that is not a regular file reads as a missing file.
KImage ReadTgaFile(const char* path);

// Writes the image as RGBA bytes, top row first, into a zero-filled destination whose rows
// are textureWidth pixels long (textureWidth >= the image width, enough rows for its
// height). Depths other than 24 and 32 bits leave the destination untouched.
void ConvertImageToTexture(const KImage& image, uint8_t* destination, int textureWidth);
// The same for rowCount rows from firstRow on (counted from the top): destination row 0
// receives picture row firstRow. Rows past the picture's height are left untouched.
void ConvertImageRows(const KImage& image, uint8_t* destination, int textureWidth, int firstRow,
                      int rowCount);
