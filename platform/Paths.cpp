// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Paths.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

char g_exeFolder[kMaxPath] = {};

namespace {
char g_dataPath[kMaxPath];
}

void InitDataFolder() {
    const ssize_t length = readlink("/proc/self/exe", g_exeFolder, kMaxPath - 1);
    if (length <= 0 || length >= kMaxPath - 1) {
        // Without the executable's name (or with only part of it) the data folder is looked
        // for in the working folder.
        std::strcpy(g_exeFolder, ".");
    } else {
        g_exeFolder[length] = '\0';
        for (ssize_t i = length - 1; i >= 1; --i) {
            if (g_exeFolder[i] == '/') {
                g_exeFolder[i] = '\0';
                break;
            }
        }
    }
}

const char* MakeDataPath(const char* relativePath) {
    std::memset(g_dataPath, 0, sizeof g_dataPath);
    if (g_exeFolder[0] == '\0') {
        InitDataFolder();
    }
    if (relativePath == nullptr) {
        relativePath = "";
    }
    // Only one leading separator is dropped, so "\\x" keeps a doubled one.
    if (relativePath[0] == '\\' || relativePath[0] == ':' || relativePath[0] == '/') {
        ++relativePath;
    }
    // A longer path is cut short; its loader then reports the file as missing.
    int length = std::snprintf(g_dataPath, sizeof g_dataPath, "%s/", g_exeFolder);
    if (length < 0) {
        g_dataPath[0] = '\0';
        return g_dataPath;
    }
    // Only the game's own relative path writes '\' for a separator; a '\' in the name of the
    // folder the program lies in is a character of that name.
    for (size_t at = std::min<size_t>(size_t(length), sizeof g_dataPath - 1);
         *relativePath != '\0' && at < sizeof g_dataPath - 1; ++relativePath, ++at) {
        g_dataPath[at] = *relativePath == '\\' ? '/' : *relativePath;
    }
    return g_dataPath;
}
