#include "graphics/Image.h"

#include "platform/ErrorBox.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// No picture of the game comes near this; a bigger file is not a picture we can show, so
// it is refused before anything of that size is allocated.
constexpr long kMaxTgaFileSize = 256L * 1024 * 1024;
constexpr char kPrefix[4] = {'p', 'i', 'h', 's'};

int ReadU16(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}

// The file's size when it is an ordinary file, else -1.
long RegularFileSize(FILE* file) {
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return static_cast<long>(info.st_size);
}

// Consumes the prefix if the file starts with it; otherwise rewinds. Returns its length.
long SkipPrefix(FILE* file) {
    char start[sizeof kPrefix];
    if (fread(start, 1, sizeof start, file) == sizeof start &&
        memcmp(start, kPrefix, sizeof kPrefix) == 0) {
        return sizeof kPrefix;
    }
    fseek(file, 0, SEEK_SET);
    return 0;
}

KImage Fail(FILE* file, const char* title, const char* path) {
    fclose(file);
    ReportError(title, path);
    return {};
}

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

bool ImageHoldsItsPixels(const KImage& image) {
    if (!image || image.size < kImageHeaderSize) {
        return false;
    }
    const int depth = ImageBitsPerPixel(image);
    if (depth != 24 && depth != 32) {
        return true;
    }
    const size_t pixelBytes =
        size_t(ImageWidth(image)) * size_t(ImageHeight(image)) * size_t(depth / 8);
    return image.size - kImageHeaderSize >= pixelBytes;
}

KImage ReadTgaFile(const char* path) {
    FILE* file = fopen(path, "rb");
    if (file == nullptr) {
        ReportError("Could not open file", path);
        return {};
    }
    long size = RegularFileSize(file);
    if (size < 0) {
        return Fail(file, "Could not open file", path);
    }
    if (size == 0) {
        return Fail(file, "file is 0 byte", path);
    }
    size -= SkipPrefix(file);
    if (size > kMaxTgaFileSize) {
        return Fail(file, "Out of memory", path);
    }
    KImage image;
    image.size = static_cast<size_t>(size);
    image.bytes.reset(new (std::nothrow) uint8_t[image.size]);
    if (!image) {
        return Fail(file, "Out of memory", path);
    }
    const size_t got = fread(image.bytes.get(), 1, image.size, file);
    fclose(file);
    // A header that promises more pixels than the file holds is refused like a short read,
    // so nothing downstream ever reads past the end of the block.
    if (got != image.size || !ImageHoldsItsPixels(image)) {
        ReportError("Out of data to read", path);
        return {};
    }
    return image;
}

void ConvertImageToTexture(const KImage& image, uint8_t* destination, int textureWidth) {
    const int depth = ImageBitsPerPixel(image);
    if ((depth != 24 && depth != 32) || !ImageHoldsItsPixels(image)) {
        return;
    }
    const int w = ImageWidth(image);
    const int h = ImageHeight(image);
    const int bytesPerPixel = depth / 8;
    for (int y = 0; y < h; ++y) {
        // Rows are stored bottom first; the texture wants the top row first.
        const uint8_t* source =
            &image.bytes[kImageHeaderSize + size_t(h - 1 - y) * size_t(w) * bytesPerPixel];
        uint8_t* target = destination + size_t(y) * size_t(textureWidth) * 4;
        for (int x = 0; x < w; ++x, source += bytesPerPixel, target += 4) {
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
            target[3] = bytesPerPixel == 4 ? source[3] : 255;
        }
    }
}
