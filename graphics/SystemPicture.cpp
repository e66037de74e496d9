#include "graphics/SystemPicture.h"

#include "platform/ErrorBox.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <turbojpeg.h>

namespace {

// Far beyond the one page the game shows; anything bigger is refused before allocation.
constexpr long kMaxJpegFileSize = 64L * 1024 * 1024;
constexpr long kMaxDecodedPixels = 4096L * 4096;

struct KFileBytes {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
};

// Reads the whole file, reporting with the message as the title and the path as the text.
bool ReadWholeFile(const char* path, KFileBytes& out) {
    FILE* file = fopen(path, "rb");
    if (file == nullptr) {
        ReportError("file not found", path);
        return false;
    }
    struct stat info;
    const char* failure = nullptr;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        failure = "file is corrupt";
    } else if (info.st_size > kMaxJpegFileSize) {
        failure = "out of memory";
    } else {
        out.size = static_cast<size_t>(info.st_size);
        out.bytes.reset(new (std::nothrow) uint8_t[out.size]);
        if (out.bytes == nullptr) {
            failure = "out of memory";
        } else if (fread(out.bytes.get(), 1, out.size, file) != out.size) {
            failure = "File is corrupted";
        }
    }
    fclose(file);
    if (failure != nullptr) {
        ReportError(failure, path);
        return false;
    }
    return true;
}

void WriteU16(uint8_t* p, int value) {
    p[0] = static_cast<uint8_t>(value & 0xFF);
    p[1] = static_cast<uint8_t>(value >> 8);
}

// Decodes straight into the TGA layout: packed B, G, R rows, bottom row first.
KImage Decode(tjhandle decoder, const KFileBytes& file, const char* path) {
    int w = 0;
    int h = 0;
    int subsampling = 0;
    int colourSpace = 0;
    if (tjDecompressHeader3(decoder, file.bytes.get(), file.size, &w, &h, &subsampling,
                            &colourSpace) != 0 ||
        w <= 0 || h <= 0) {
        ReportError("File is corrupted", path);
        return {};
    }
    KImage image;
    if (long(w) * long(h) <= kMaxDecodedPixels) {
        image.size = kImageHeaderSize + size_t(w) * size_t(h) * 3;
        image.bytes.reset(new (std::nothrow) uint8_t[image.size]);
    }
    if (!image) {
        ReportError("out of memory (tmpBitmapBits)", "error");
        return {};
    }
    memset(image.bytes.get(), 0, kImageHeaderSize);
    WriteU16(&image.bytes[12], w);
    WriteU16(&image.bytes[14], h);
    image.bytes[16] = 24;
    // A warning (a truncated file, say) fails the load too: the page would show grey rows.
    const int flags = TJFLAG_BOTTOMUP | TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    if (tjDecompress2(decoder, file.bytes.get(), file.size, &image.bytes[kImageHeaderSize], w,
                      w * 3, h, TJPF_BGR, flags) != 0) {
        ReportError("File is corrupted", path);
        return {};
    }
    return image;
}

} // namespace

KImage LoadSystemPicture(const char* path) {
    KFileBytes file;
    if (!ReadWholeFile(path, file)) {
        return {};
    }
    tjhandle decoder = tjInitDecompress();
    if (decoder == nullptr) {
        ReportError("File is corrupted", path);
        return {};
    }
    KImage image = Decode(decoder, file, path);
    tjDestroy(decoder);
    return image;
}
