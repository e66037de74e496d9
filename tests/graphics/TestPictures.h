// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Picture files made at test time, and the GL fixture the graphics tests share.
#pragma once

#include "graphics/KGraphic.h"
#include "tests/support/TestSupport.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using KBytes = std::vector<uint8_t>;
using KMessages = std::vector<std::pair<std::string, std::string>>;

struct KRgba {
    uint8_t r, g, b, a;
    bool operator==(const KRgba&) const = default;
};
using KPixelFunction = std::function<KRgba(int x, int y)>;

// A TGA image, pixel (x, y) counted from the top-left, stored bottom row first.
KBytes MakeTga(int width, int height, int bitsPerPixel, const KPixelFunction& pixel,
               bool withPrefix = false);
// A JPEG at full quality without chroma subsampling, so flat areas decode almost exactly.
KBytes MakeJpeg(int width, int height, const KPixelFunction& pixel);

// The recorded message boxes as (title, text) pairs.
KMessages RecordedPairs();

// A folder of its own for the files one test writes; removed with the fixture.
class KScratchFolder {
  public:
    KScratchFolder();
    ~KScratchFolder();
    std::string Write(const std::string& name, const KBytes& bytes) const;
    std::string PathOf(const std::string& name) const { return (folder / name).string(); }

  private:
    std::filesystem::path folder;
};

// An offscreen context with recorders in place, nearest filtering and a black screen.
class GraphicsTest : public ::testing::Test {
  protected:
    void SetUp() override;
    // A picture loaded from a file written into the scratch folder.
    bool Load(KGraphic& picture, const std::string& name, const KBytes& bytes,
              bool keepPixels = false);

    KOffscreenGl gl;
    KScratchFolder scratch;
};
