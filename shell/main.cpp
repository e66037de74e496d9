// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Translation.h"
#include "shell/Application.h"
#include "shell/CommandLine.h"

#include <cstdio>

// Translations are set up before the arguments are parsed, and any action other than kPlay is
// answered on stdout or stderr without RunPikabo being called.
int main(int argc, char** argv) {
    InitTranslations();
    const KLaunchOptions options = ParseCommandLine(argc, argv);
    if (options.action != KLaunchAction::kPlay) {
        return AnswerCommandLine(options, stdout, stderr);
    }
    return RunPikabo(options);
}
