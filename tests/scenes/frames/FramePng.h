// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Frames as lossless PNG files: 640 x 480 RGB, top row first.
#pragma once

#include <string>
#include <vector>

struct KFrameImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb; // width x height x 3 bytes
};

// The RGB of RGBA bytes, as the frame reads them back.
KFrameImage FrameFromRgba(const std::vector<unsigned char>& rgba, int width, int height);
// False when the file could not be written.
bool WriteFramePng(const std::string& path, const KFrameImage& image);
// An empty image (width 0) when the file is missing or is no PNG.
KFrameImage ReadFramePng(const std::string& path);
