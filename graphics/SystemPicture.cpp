// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "graphics/SystemPicture.h"

#include "platform/DataFile.h"
#include "platform/ErrorBox.h"
#include "platform/Translation.h"

#include <cstring>
#include <turbojpeg.h>

namespace {

// Turns a JPEG file into a header of kImageHeaderSize bytes followed by pixels, in one block. The
// file is read whole, its header gives the size, and the decoder then writes straight into the
// block behind the image header. Each failure is reported with the path and ends in an empty
// image.
constexpr long kMaxDecodedPixels = 4096L * 4096;

constexpr KReadMessages kJpegReadMessages = {
    TranslatableText("file not found"), TranslatableText("file is corrupt"),
    TranslatableText("out of memory"), TranslatableText("File is corrupted")};

// Low byte first: 640 is 0x0280 and is stored as 0x80, 0x02. The value must fit in 16 bits.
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
        ReportError(Translate("File is corrupted"), path);
        return {};
    }
    KImage image;
    // The widening to long comes before the multiplication, so the product is not formed in int.
    // At the limit, 4096 x 4096, the pixels take 50331648 bytes; a larger picture leaves the image
    // empty and gets the same message as a failed allocation.
    if (long(w) * long(h) <= kMaxDecodedPixels) {
        image.size = kImageHeaderSize + size_t(w) * size_t(h) * 3;
        image.bytes.reset(new (std::nothrow) uint8_t[image.size]);
    }
    if (!image) {
        ReportError(Translate("out of memory (tmpBitmapBits)"), path);
        return {};
    }
    // The new block is uninitialised, so the header fields not set below must be zeroed here.
    memset(image.bytes.get(), 0, kImageHeaderSize);
    WriteU16(&image.bytes[12], w);
    WriteU16(&image.bytes[14], h);
    image.bytes[16] = 24;
    // A warning (a truncated file, say) fails the load too: the page would show grey rows.
    const int flags = TJFLAG_BOTTOMUP | TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    if (tjDecompress2(decoder, file.bytes.get(), file.size, &image.bytes[kImageHeaderSize], w,
                      w * 3, h, TJPF_BGR, flags) != 0) {
        ReportError(Translate("File is corrupted"), path);
        return {};
    }
    return image;
}

} // namespace

KImage LoadSystemPicture(const char* path) {
    KFileBytes file = ReadDataFile(path);
    if (const char* failure = ReadFailureMessage(file.result, kJpegReadMessages)) {
        ReportError(Translate(failure), path);
        return {};
    }
    tjhandle decoder = tjInitDecompress();
    if (decoder == nullptr) {
        ReportError(Translate("File is corrupted"), path);
        return {};
    }
    // The decoder is destroyed here, whichever way Decode returns.
    KImage image = Decode(decoder, file, path);
    tjDestroy(decoder);
    return image;
}
