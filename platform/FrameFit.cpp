// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/FrameFit.h"

#include <algorithm>
#include <cmath>

// Finds the largest centred rectangle with the frame's proportions that fits an outer area, and
// maps outer coordinates back to frame pixels.
KFrameFit FitFrame(int outerWidth, int outerHeight, int frameWidth, int frameHeight) {
    if (outerWidth <= 0 || outerHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) {
        return {0, 0, frameWidth, frameHeight};
    }
    const double scale = std::min(static_cast<double>(outerWidth) / frameWidth,
                                  static_cast<double>(outerHeight) / frameHeight);
    // A 640x480 frame in 1920x1080 scales by min(3, 2.25): 1440x1080 at x 240.
    const int width = std::min(outerWidth, static_cast<int>(std::lround(frameWidth * scale)));
    const int height = std::min(outerHeight, static_cast<int>(std::lround(frameHeight * scale)));
    return {(outerWidth - width) / 2, (outerHeight - height) / 2, width, height};
}

int32_t ToFramePixel(int32_t outer, int fitStart, int fitSize, int frameSize) {
    if (fitSize <= 0 || fitSize == frameSize) {
        return outer - fitStart;
    }
    const double scaled = static_cast<double>(outer - fitStart) * frameSize / fitSize;
    // Floor keeps a pixel just before the frame negative: -0.44 becomes -1, where a plain cast
    // would give 0.
    return static_cast<int32_t>(std::floor(scaled));
}
