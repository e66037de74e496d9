// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A data folder of the test's own, which the game takes as the one beside its executable:
// links to some or all of the real data files, pictures written by the test, files left out.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

class KDataFolder {
  public:
    // An empty folder; the data paths point into it until the object goes.
    KDataFolder();
    // Points the data paths back where they were and removes the folder.
    ~KDataFolder();
    KDataFolder(const KDataFolder&) = delete;
    KDataFolder& operator=(const KDataFolder&) = delete;

    // Links every file of the real data folder but those named. Paths are given as the game
    // names them ("data\\gfx\\arrow.tga").
    void LinkAllRealFilesBut(std::initializer_list<const char*> missing = {});
    // Links one file of the real data folder; false when it is not there.
    bool LinkRealFile(const char* relativePath);
    // An uncompressed 32-bit TGA of one colour (0xRRGGBB) and opacity.
    void WriteSolidPicture(const char* relativePath, int width, int height, unsigned rgb,
                           uint8_t alpha = 255);
    void Remove(const char* relativePath);

  private:
    // The file's path in this folder, its parent folders made.
    std::string Prepare(const char* relativePath);
    std::string RealPath(const char* relativePath) const;

    std::string folder;
    std::string realExeFolder;
};
