// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/DataFolder.h"

#include "platform/Paths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The path is cut to kMaxPath - 1 characters and always terminated.
void PointDataPathsAt(const std::string& exeFolder) {
    std::snprintf(g_exeFolder, kMaxPath, "%s", exeFolder.c_str());
}

// "data\\gfx\\a.tga" and "data/gfx/a.tga" alike, relative to the executable's folder.
fs::path Relative(const char* relativePath) {
    std::string path = relativePath;
    for (char& c : path) {
        c = c == '\\' ? '/' : c;
    }
    // Dropping a leading slash keeps the result relative; joined to a folder with "/", an absolute
    // path would replace that folder.
    return fs::path(path).relative_path();
}

} // namespace

KDataFolder::KDataFolder() {
    // The real folder is found on the first request; ask before pointing elsewhere.
    MakeDataPath("");
    // Copied before the buffer is overwritten below; RealPath and the destructor depend on it.
    realExeFolder = g_exeFolder;
    char pattern[] = "/tmp/pikabo-data-XXXXXX";
    folder = mkdtemp(pattern) != nullptr ? pattern : "/tmp/pikabo-data-unmade";
    PointDataPathsAt(folder);
}

KDataFolder::~KDataFolder() {
    PointDataPathsAt(realExeFolder);
    std::error_code ignored;
    // Links are removed without being followed, so the real data files stay. The error code keeps
    // the destructor from throwing.
    fs::remove_all(folder, ignored);
}

std::string KDataFolder::Prepare(const char* relativePath) {
    const fs::path path = fs::path(folder) / Relative(relativePath);
    fs::create_directories(path.parent_path());
    return path.string();
}

std::string KDataFolder::RealPath(const char* relativePath) const {
    return (fs::path(realExeFolder) / Relative(relativePath)).string();
}

void KDataFolder::LinkAllRealFilesBut(std::initializer_list<const char*> missing) {
    const fs::path realData = fs::canonical(RealPath("data"));
    std::vector<fs::path> left;
    for (const char* path : missing) {
        // "data\\gfx\\a.tga" becomes "gfx/a.tga", the form the loop below compares with.
        left.push_back(Relative(path).lexically_relative("data"));
    }
    for (const auto& entry : fs::recursive_directory_iterator(realData)) {
        const fs::path relative = fs::relative(entry.path(), realData);
        if (entry.is_directory() || std::find(left.begin(), left.end(), relative) != left.end()) {
            continue;
        }
        // Throws when the name is already taken in this folder, so link everything before adding
        // single files.
        fs::create_symlink(entry.path(), Prepare(("data/" + relative.string()).c_str()));
    }
}

bool KDataFolder::LinkRealFile(const char* relativePath) {
    const std::string real = RealPath(relativePath);
    std::error_code error;
    // When the real file is missing, canonical gives an empty path, which cannot be linked to, so
    // the result is false. A name already taken also gives false.
    fs::create_symlink(fs::canonical(real, error), Prepare(relativePath), error);
    return !error;
}

void KDataFolder::WriteSolidPicture(const char* relativePath, int width, int height, unsigned rgb,
                                    uint8_t alpha) {
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2; // uncompressed true colour
    // Sizes go low byte first: a width of 640 is stored as 128, 2.
    bytes[12] = static_cast<uint8_t>(width);
    bytes[13] = static_cast<uint8_t>(width >> 8);
    bytes[14] = static_cast<uint8_t>(height);
    bytes[15] = static_cast<uint8_t>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 8; // alpha bits, rows bottom first
    for (int i = 0; i < width * height; ++i) {
        // Blue comes first: 0xFF8000 is written as 00, 80, FF, then alpha.
        bytes.push_back(static_cast<uint8_t>(rgb));
        bytes.push_back(static_cast<uint8_t>(rgb >> 8));
        bytes.push_back(static_cast<uint8_t>(rgb >> 16));
        bytes.push_back(alpha);
    }
    // Opening follows links, so Remove a linked file before writing here, or the real one is
    // overwritten.
    std::ofstream(Prepare(relativePath), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void KDataFolder::Remove(const char* relativePath) {
    std::error_code ignored;
    fs::remove(fs::path(folder) / Relative(relativePath), ignored);
}
