// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/CommandLine.h"

#include "BuildInfo.h"
#include "platform/Translation.h"

#include <cstring>

namespace {

// TRANSLATORS: the second line starts with spaces so that its "pikabo" stands under the
// first line's.
constexpr const char* kUsage = TranslatableText("Usage: pikabo [--window] [--calm | --no-calm]\n"
                                                "       pikabo --help | --version\n");

// Kept untranslated here; AnswerCommandLine passes it through Translate when it prints.
constexpr const char* kHelp =
    TranslatableText("Six mouse-played mini-games for young children, reached from a main menu.\n"
                     "\n"
                     "  --window   play in an ordinary window instead of full screen\n"
                     "  --calm     keep the backgrounds and the decorations still\n"
                     "  --no-calm  let them move, even when the desktop asks for less animation\n"
                     "  --help     show this help and exit\n"
                     "  --version  show the version and exit\n"
                     "\n"
                     "In a game, Escape goes back to the menu and F4 starts the game over.\n");

} // namespace

// Options are read left to right, and a repeated choice overwrites the earlier one: --calm
// --no-calm ends as kNotCalm. Help and version are only noted during the loop, because an unknown
// argument further on must still win over them.
KLaunchOptions ParseCommandLine(int argc, const char* const* argv) {
    KLaunchOptions options;
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        // A null entry is read as an empty string, since strcmp needs a valid pointer.
        const char* argument = argv[i] != nullptr ? argv[i] : "";
        if (std::strcmp(argument, "--help") == 0) {
            help = true;
        } else if (std::strcmp(argument, "--version") == 0) {
            version = true;
        } else if (std::strcmp(argument, "--window") == 0) {
            options.windowed = true;
        } else if (std::strcmp(argument, "--calm") == 0) {
            options.calm = KCalmChoice::kCalm;
        } else if (std::strcmp(argument, "--no-calm") == 0) {
            options.calm = KCalmChoice::kNotCalm;
        } else {
            // Stops at the first unknown argument, so --help followed by a misspelt option gives a
            // usage error and no help. Options read before it keep their effect in the result.
            options.action = KLaunchAction::kUsageError;
            options.unknownArgument = argument;
            return options;
        }
    }
    // Decided after the loop, so the order of --help and --version does not matter.
    if (help) {
        options.action = KLaunchAction::kShowHelp;
    } else if (version) {
        options.action = KLaunchAction::kShowVersion;
    }
    return options;
}

// The caller chooses both streams and keeps ownership of them; nothing is closed here. kPlay
// prints nothing and returns kExitNormal.
int AnswerCommandLine(const KLaunchOptions& options, std::FILE* out, std::FILE* err) {
    switch (options.action) {
    case KLaunchAction::kShowHelp:
        std::fputs(Translate(kUsage), out);
        std::fputs(Translate(kHelp), out);
        return kExitNormal;
    case KLaunchAction::kShowVersion:
        std::fprintf(out, "pikabo %s\n", PIKABO_VERSION);
        return kExitNormal;
    case KLaunchAction::kUsageError:
        // The translated text serves as the format, so each translation must keep exactly one %s
        // for the argument.
        std::fprintf(err, Translate("pikabo: unknown argument '%s'\n"),
                     options.unknownArgument.c_str());
        std::fputs(Translate(kUsage), err);
        return kExitUsage;
    case KLaunchAction::kPlay:
        break;
    }
    return kExitNormal;
}
