// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How much memory loading a picture takes at its peak: each of the game's largest pictures
// is loaded in a process of its own, on SDL's offscreen OpenGL context, and the growth of
// the process's peak resident size (VmHWM) over the load is reported, beside the picture's
// file size and the driver's share (the texture itself, texture width x height x 4 bytes).
// Run by hand from the build folder: SDL_VIDEODRIVER=offscreen ./bench_picture_memory
// (or, for the heap alone: heaptrack ./bench_picture_memory data/gfx/maingames.tga).
#include "graphics/KGraphic.h"
#include "platform/Paths.h"
#include "tests/support/TestSupport.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const kPictures[] = {"data/gfx/maingames.tga", "data/gfx/sliceg/slicemenu.tga",
                                 "data/gfx/backstars.tga", "data/gfx/blocgame/animals.tga",
                                 "data/page1.jpg"};

long StatusKilobytes(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    long value = -1;
    char line[256];
    while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, field, std::strlen(field)) == 0) {
            value = std::atol(line + std::strlen(field));
        }
    }
    if (status != nullptr) {
        std::fclose(status);
    }
    return value;
}

// Runs in a child: the peak grows only through this one load.
int MeasureOne(const std::string& path) {
    KOffscreenGl gl;
    if (!gl.IsReady()) {
        std::fprintf(stderr, "no offscreen OpenGL context (set SDL_VIDEODRIVER=offscreen)\n");
        return 1;
    }
    InstallRecorders();
    {
        // The driver's first texture sets up what every later one shares.
        KGraphic warmUp;
        warmUp.LoadPicture(MakeDataPath("data/gfx/arrow.tga"), true, false, true);
    }
    const long before = StatusKilobytes("VmHWM:");
    KGraphic picture;
    if (!picture.LoadPicture(path.c_str(), true, false, true)) {
        std::fprintf(stderr, "%s did not load\n", path.c_str());
        return 1;
    }
    const long after = StatusKilobytes("VmHWM:");
    struct stat info {};
    stat(path.c_str(), &info);
    const double texture = picture.GetTextureWidth() * picture.GetTextureHeight() * 4 / 1024.0;
    std::printf("%-32s file %6.0f KiB  texture %6.0f KiB  peak grew by %6ld KiB\n",
                path.c_str() + std::strlen(g_exeFolder) + 1, info.st_size / 1024.0, texture,
                after - before);
    return 0;
}

} // namespace

// With an argument (a data path such as data/gfx/maingames.tga) only that picture loads, in
// this process: the form to run under a heap profiler.
int main(int argc, char** argv) {
    InitDataFolder();
    if (argc > 1) {
        return MeasureOne(MakeDataPath(argv[1]));
    }
    int failures = 0;
    for (const char* relative : kPictures) {
        const std::string path = MakeDataPath(relative);
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            const int result = MeasureOne(path);
            std::fflush(stdout);
            _exit(result);
        }
        int status = 0;
        waitpid(child, &status, 0);
        failures += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
