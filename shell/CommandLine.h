// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The command line: a few options, nothing else. Without arguments the game plays full
// screen, as it always has.
#pragma once

#include "platform/CalmMode.h"

#include <cstdio>
#include <string>

enum class KLaunchAction { kPlay, kShowHelp, kShowVersion, kUsageError };

struct KLaunchOptions {
    KLaunchAction action = KLaunchAction::kPlay;
    // --window: an ordinary resizable window instead of full screen.
    bool windowed = false;
    // --calm or --no-calm, the last one given; neither follows the desktop's setting.
    KCalmChoice calm = KCalmChoice::kFollowDesktop;
    // The first argument that is not an option of the program (for the usage message).
    std::string unknownArgument;
};

// Any argument other than --help, --version, --window, --calm and --no-calm is a usage
// error; otherwise --help wins over --version, and --version over playing.
KLaunchOptions ParseCommandLine(int argc, const char* const* argv);

// Answers an action other than kPlay: the help or the version on out (status 0), or the
// usage error and the usage on err (status 2). Returns the exit status.
int AnswerCommandLine(const KLaunchOptions& options, std::FILE* out, std::FILE* err);

// Exit statuses shared by every path of the program.
constexpr int kExitNormal = 0;
constexpr int kExitStartFailure = 1;
constexpr int kExitUsage = 2;
