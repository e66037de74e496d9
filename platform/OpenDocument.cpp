// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/OpenDocument.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace {

KDocumentRecorder g_documentRecorder = nullptr;

// xdg-open gets the path as its one argument, never through a shell. The user's program
// chooses its own window state, so the maximized wish is not passed on.
bool LaunchXdgOpen(const char* path) {
    char program[] = "xdg-open";
    char* arguments[] = {program, const_cast<char*>(path), nullptr};
    pid_t child = 0;
    // The system's spawn reports a program it could not run (none in PATH) as its result.
    if (posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) != 0) {
        return false;
    }
    // Reaped in the background so no finished launcher lingers as a zombie.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

} // namespace

bool OpenDocument(const char* path, bool maximized) {
    if (path == nullptr || path[0] == '\0') {
        return false;
    }
    if (g_documentRecorder) {
        g_documentRecorder(path, maximized);
        return true;
    }
    return LaunchXdgOpen(path);
}

void SetDocumentRecorder(KDocumentRecorder recorder) {
    g_documentRecorder = recorder;
}
