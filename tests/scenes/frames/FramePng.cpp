// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/scenes/frames/FramePng.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

// Turns frames into tightly packed RGB images and carries them to and from PNG files. RGBA pixels
// lose their alpha on the way in; the writer then uses libpng's row interface and the reader its
// simplified one. A libpng failure comes back as false or as an empty image.
KFrameImage FrameFromRgba(const std::vector<unsigned char>& rgba, int width, int height) {
    KFrameImage image{width, height, std::vector<unsigned char>(size_t(width) * height * 3)};
    // Input shorter than the frame leaves the remaining pixels black, as the vector starts zeroed;
    // pixel 2 goes from byte 8 to byte 6.
    for (size_t i = 0; i < size_t(width) * height && i * 4 + 3 < rgba.size(); ++i) {
        std::memcpy(&image.rgb[i * 3], &rgba[i * 4], 3);
    }
    return image;
}

// The smallest file libpng makes: every row filter tried, the strongest compression.
bool WriteFramePng(const std::string& path, const KFrameImage& image) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = false;
    // A libpng error in the calls below jumps back here with a nonzero value, so the block is
    // skipped and the cleanup still runs.
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_compression_level(png, 9);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                     static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_write_info(png, info);
        for (int y = 0; y < image.height; ++y) {
            png_write_row(png, &image.rgb[size_t(y) * image.width * 3]);
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // fclose comes first so that the file is closed even after a failed write; failing to flush
    // the last bytes also gives false.
    return std::fclose(file) == 0 && written;
}

KFrameImage ReadFramePng(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        return {};
    }
    // A frame is never larger than a screen; anything else is not one of ours.
    if (png.width == 0 || png.height == 0 || png.width > 4096 || png.height > 4096) {
        png_image_free(&png);
        return {};
    }
    // Set before the buffer is sized, because PNG_IMAGE_SIZE takes its 3 bytes a pixel from the
    // format.
    png.format = PNG_FORMAT_RGB;
    KFrameImage image{static_cast<int>(png.width), static_cast<int>(png.height),
                      std::vector<unsigned char>(PNG_IMAGE_SIZE(png))};
    if (png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return {};
    }
    return image;
}
