#include "platform/Paths.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

char g_exeFolder[kMaxPath] = {};

namespace {
char g_dataPath[kMaxPath];
}

void InitDataFolder() {
    const ssize_t length = readlink("/proc/self/exe", g_exeFolder, kMaxPath - 1);
    if (length <= 0) {
        // Without the executable's name the data folder is looked for in the working folder.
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
    if (std::snprintf(g_dataPath, sizeof g_dataPath, "%s/%s", g_exeFolder, relativePath) < 0) {
        g_dataPath[0] = '\0';
    }
    for (char& c : g_dataPath) {
        if (c == '\\') {
            c = '/';
        }
    }
    return g_dataPath;
}
