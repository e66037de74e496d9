// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/graphics/TestPictures.h"

#include <GL/gl.h>
#include <fstream>
#include <turbojpeg.h>
#include <unistd.h>

// Builds TGA and JPEG bytes in memory from a function that gives the colour at each position.
// GraphicsTest::Load has its scratch folder write such bytes to disk and hands the resulting path
// to KGraphic. SetUp first requires a working GL context, because a failed assertion there returns
// before the drawing state is touched.
KBytes MakeTga(int width, int height, int bitsPerPixel, const KPixelFunction& pixel,
               bool withPrefix) {
    KBytes bytes;
    if (withPrefix) {
        bytes = {'p', 'i', 'h', 's'};
    }
    KBytes header(18, 0);
    header[2] = 2; // uncompressed true-colour
    // Sizes are stored low byte first: a width of 640 becomes 128, then 2.
    header[12] = uint8_t(width);
    header[13] = uint8_t(width >> 8);
    header[14] = uint8_t(height);
    header[15] = uint8_t(height >> 8);
    header[16] = uint8_t(bitsPerPixel);
    bytes.insert(bytes.end(), header.begin(), header.end());
    const int bytesPerPixel = bitsPerPixel / 8;
    for (int row = height - 1; row >= 0; --row) {
        for (int x = 0; x < width; ++x) {
            const KRgba p = pixel(x, row);
            // TGA stores blue first. At 24 bits only the first three bytes are copied, so alpha is
            // dropped; a depth above 32 would read past this array.
            const uint8_t stored[4] = {p.b, p.g, p.r, p.a};
            bytes.insert(bytes.end(), stored, stored + bytesPerPixel);
        }
    }
    return bytes;
}

KBytes MakeJpeg(int width, int height, const KPixelFunction& pixel) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const KRgba p = pixel(x, y);
            rgb.insert(rgb.end(), {p.r, p.g, p.b});
        }
    }
    tjhandle encoder = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int result = tjCompress2(encoder, rgb.data(), width, width * 3, height, TJPF_RGB, &jpeg,
                                   &size, TJSAMP_444, 100, 0);
    KBytes bytes;
    if (result == 0) {
        bytes.assign(jpeg, jpeg + size);
    }
    // The library allocated this buffer, so its own function must free it, after the copy above.
    tjFree(jpeg);
    tjDestroy(encoder);
    return bytes;
}

KMessages RecordedPairs() {
    KMessages pairs;
    for (const KRecordedMessage& m : RecordedMessages()) {
        pairs.emplace_back(m.title, m.text);
    }
    return pairs;
}

KScratchFolder::KScratchFolder() {
    // The process id separates test programs running at once; the counter separates folders within
    // one.
    static int counter = 0;
    folder = std::filesystem::temp_directory_path() /
             ("pikabo-graphics-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(folder);
}

KScratchFolder::~KScratchFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string KScratchFolder::Write(const std::string& name, const KBytes& bytes) const {
    const std::string path = PathOf(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the file is flushed before its
    // path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

void GraphicsTest::SetUp() {
    ASSERT_TRUE(gl.IsReady()) << "no offscreen OpenGL context";
    InstallRecorders();
    KGraphic::SetTextureFiltering(false);
    KGraphic::SetDrawColor(1, 1, 1, 1);
}

bool GraphicsTest::Load(KGraphic& picture, const std::string& name, const KBytes& bytes,
                        bool keepPixels) {
    return picture.LoadPicture(scratch.Write(name, bytes).c_str(), true, keepPixels, true);
}
