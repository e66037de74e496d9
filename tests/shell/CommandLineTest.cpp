// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/CommandLine.h"

#include "BuildInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// What the program prints and returns for a command line, without running the game.
struct KAnswer {
    KLaunchAction action;
    bool windowed;
    KCalmChoice calm;
    // Stays -1 when the game would play, since AnswerCommandLine is not called then.
    int status;
    std::string out;
    std::string err;
};

// Leaves the file open for the caller to close. An empty file gives an empty string.
std::string ReadAll(std::FILE* file) {
    // The stream was just written to, so it has to be repositioned before it can be read, and
    // reading has to start at the first byte.
    std::rewind(file);
    std::string text;
    char buffer[256];
    size_t n = 0;
    // Only the n bytes just read are appended: 600 bytes arrive as 256, 256 and 88, and the next
    // read returns 0 and ends the loop.
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, n);
    }
    return text;
}

KAnswer Answer(std::vector<const char*> arguments) {
    // The parser gets a program name first, as main does: {"--calm"} becomes two arguments, and an
    // empty list still passes one.
    arguments.insert(arguments.begin(), "pikabo");
    const KLaunchOptions options =
        ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // For kPlay both files stay untouched, so out and err come back empty.
    const int status =
        options.action == KLaunchAction::kPlay ? -1 : AnswerCommandLine(options, out, err);
    // Both files are read before they are closed, because closing a tmpfile deletes it.
    KAnswer answer{options.action, options.windowed, options.calm,
                   status,         ReadAll(out),     ReadAll(err)};
    std::fclose(out);
    std::fclose(err);
    return answer;
}

TEST(CommandLine, EachArgumentListToItsOutcomeAndStatus) {
    using A = KLaunchAction;
    constexpr KCalmChoice kDesktop = KCalmChoice::kFollowDesktop;
    constexpr KCalmChoice kCalm = KCalmChoice::kCalm;
    constexpr KCalmChoice kNotCalm = KCalmChoice::kNotCalm;
    struct Case {
        std::vector<const char*> arguments;
        A action;
        bool windowed;
        KCalmChoice calm;
        int status; // -1: the game plays
    };
    // The rows also fix which option wins. One unknown argument makes the whole line a usage
    // error, even after --help; --help beats --version although it comes second; --window and
    // --calm still count beside either.
    const Case cases[] = {
        {{}, A::kPlay, false, kDesktop, -1},
        {{"--window"}, A::kPlay, true, kDesktop, -1},
        {{"--window", "--window"}, A::kPlay, true, kDesktop, -1},
        {{"--calm"}, A::kPlay, false, kCalm, -1},
        {{"--no-calm"}, A::kPlay, false, kNotCalm, -1},
        {{"--window", "--calm"}, A::kPlay, true, kCalm, -1},
        // The last of the two says.
        {{"--calm", "--no-calm"}, A::kPlay, false, kNotCalm, -1},
        {{"--no-calm", "--calm"}, A::kPlay, false, kCalm, -1},
        {{"--help"}, A::kShowHelp, false, kDesktop, 0},
        {{"--version"}, A::kShowVersion, false, kDesktop, 0},
        {{"--version", "--help"}, A::kShowHelp, false, kDesktop, 0},
        {{"--window", "--version"}, A::kShowVersion, true, kDesktop, 0},
        {{"--calm", "--help"}, A::kShowHelp, false, kCalm, 0},
        {{"--bogus"}, A::kUsageError, false, kDesktop, 2},
        {{"-h"}, A::kUsageError, false, kDesktop, 2},
        {{"--Window"}, A::kUsageError, false, kDesktop, 2},
        {{"--window=yes"}, A::kUsageError, false, kDesktop, 2},
        {{"--calm=yes"}, A::kUsageError, false, kDesktop, 2},
        {{"--nocalm"}, A::kUsageError, false, kDesktop, 2},
        {{"level1"}, A::kUsageError, false, kDesktop, 2},
        {{""}, A::kUsageError, false, kDesktop, 2},
        {{"--help", "--bogus"}, A::kUsageError, false, kDesktop, 2},
        {{"--"}, A::kUsageError, false, kDesktop, 2},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const char* a : c.arguments) {
            line += std::string(" '") + a + "'";
        }
        // Each argument is quoted, so the empty one shows as '' in a failure.
        SCOPED_TRACE("pikabo" + line);
        const KAnswer answer = Answer(c.arguments);
        EXPECT_EQ(answer.action, c.action);
        // After a usage error the two settings are not compared, so their values in those rows
        // have no effect.
        if (c.action != A::kUsageError) {
            EXPECT_EQ(answer.windowed, c.windowed);
            EXPECT_EQ(answer.calm, c.calm);
        }
        EXPECT_EQ(answer.status, c.status);
        // Only a usage error writes to standard error, and then nothing to standard output.
        EXPECT_EQ(answer.err.empty(), c.action != A::kUsageError);
        // A playing game prints nothing either, so kPlay expects both streams empty.
        EXPECT_EQ(answer.out.empty(), c.action == A::kUsageError || c.action == A::kPlay);
    }
}

TEST(CommandLine, HelpVersionAndUsageSayWhatTheyShould) {
    const KAnswer help = Answer({"--help"});
    for (const char* option : {"--window", "--calm", "--no-calm", "--help", "--version"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    // A search backwards from position 0 can match only at the very start, so nothing may precede
    // the usage line.
    EXPECT_EQ(help.out.rfind("Usage: pikabo", 0), 0u);

    // The whole output is compared, so extra text or a missing newline fails.
    EXPECT_EQ(Answer({"--version"}).out, std::string("pikabo ") + PIKABO_VERSION + "\n");

    const KAnswer wrong = Answer({"--full-screen"});
    EXPECT_NE(wrong.err.find("'--full-screen'"), std::string::npos) << wrong.err;
    EXPECT_NE(wrong.err.find("Usage: pikabo"), std::string::npos) << wrong.err;
}

} // namespace
