// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/soak/SoakSupport.h"

#include "graphics/KGraphic.h"
#include "platform/KGameWindow.h"
#include "platform/Paths.h"
#include "scenes/blocks/BlockGame.h"
#include "scenes/memory/MemoryGame.h"
#include "scenes/music/MusicGame.h"
#include "scenes/slide/SlideGame.h"
#include "scenes/taquin/Taquin.h"
#include "scenes/tictactoe/TicTacToe.h"
#include "shell/Pointer.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<char> ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void WriteWhole(const fs::path& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The quit item of the menu: a press there would end the run.
bool IsOnQuitItem(int x, int y) {
    return x > 540 && y > 410;
}

} // namespace

const KMenuGame g_menuGames[kMenuGameCount] = {
    {"slide", 0, 375, 79, SlideGameFrame},    {"music", 1, 528, 79, MusicGameFrame},
    {"memory", 2, 312, 221, MemoryGameFrame}, {"blocks", 3, 530, 215, BlockGameFrame},
    {"taquin", 5, 370, 370, TaquinFrame},     {"tictactoe", 6, 528, 355, TicTacToeFrame},
};

const KMenuGame* FindMenuGame(const char* name) {
    for (const KMenuGame& game : g_menuGames) {
        if (std::strcmp(game.name, name) == 0) {
            return &game;
        }
    }
    return nullptr;
}

fs::path KDataFolderCopy::RealData() {
    if (g_exeFolder[0] == '\0') {
        InitDataFolder();
    }
    return fs::canonical(fs::path(g_exeFolder) / "data");
}

KDataFolderCopy::KDataFolderCopy() {
    const fs::path real = RealData();
    savedExeFolder = g_exeFolder;
    folder = fs::temp_directory_path() / ("pikabo-soak-" + std::to_string(getpid()));
    fs::remove_all(folder);
    for (const auto& entry : fs::recursive_directory_iterator(real)) {
        const fs::path target = folder / "data" / fs::relative(entry.path(), real);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else {
            fs::create_directories(target.parent_path());
            fs::create_symlink(entry.path(), target);
        }
    }
    std::snprintf(g_exeFolder, kMaxPath, "%s", folder.c_str());
}

KDataFolderCopy::~KDataFolderCopy() {
    std::snprintf(g_exeFolder, kMaxPath, "%s", savedExeFolder.c_str());
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

void KDataFolderCopy::Damage(const std::string& relative, KDamage damage) {
    const fs::path target = folder / "data" / relative;
    std::vector<char> bytes = ReadWhole(target);
    fs::remove(target);
    switch (damage) {
    case KDamage::Missing:
        return;
    case KDamage::Empty:
        bytes.clear();
        break;
    case KDamage::Truncated:
        bytes.resize(bytes.size() / 2);
        break;
    case KDamage::Stub:
        bytes.resize(std::min<size_t>(bytes.size(), 10));
        break;
    case KDamage::RandomBytes: {
        // Seeded by the name, so a failure comes back the same on every run.
        std::seed_seq seed(relative.begin(), relative.end());
        std::mt19937 random(seed);
        for (char& c : bytes) {
            c = static_cast<char>(random());
        }
        break;
    }
    }
    WriteWhole(target, bytes);
}

void KDataFolderCopy::CutTo(const std::string& relative, size_t bytes) {
    const fs::path target = folder / "data" / relative;
    std::vector<char> kept = ReadWhole(target);
    kept.resize(std::min(kept.size(), bytes));
    fs::remove(target);
    WriteWhole(target, kept);
}

const char* DamageName(KDataFolderCopy::KDamage damage) {
    switch (damage) {
    case KDataFolderCopy::KDamage::Missing:
        return "Missing";
    case KDataFolderCopy::KDamage::Empty:
        return "Empty";
    case KDataFolderCopy::KDamage::Truncated:
        return "Truncated";
    case KDataFolderCopy::KDamage::Stub:
        return "Stub";
    case KDataFolderCopy::KDamage::RandomBytes:
        return "RandomBytes";
    }
    return "";
}

void RunMainLoopPass() {
    if (g_frameRoutine != nullptr) {
        g_frameRoutine();
    }
    KGraphic::ResetView();
    DrawPointer();
    // The game's flip swaps buffers; without a window the driver would hold every texture
    // deleted since the last swap, and the resident size would grow for that alone.
    glFinish();
    KGameWindow::FlipFrame(true);
}

void ClickMenuItem(const KMenuGame& game, KInputSnapshot& input) {
    // A key still held would reach the game on its first pass.
    std::fill(std::begin(input.keys), std::end(input.keys), false);
    input.mouseX = game.x;
    input.mouseY = game.y;
    input.buttonDown = true;
    RunMainLoopPass();
    input.buttonDown = false;
    RunMainLoopPass();
}

void PressEscape(KInputSnapshot& input) {
    input.buttonDown = false;
    input.mouseX = 260;
    input.mouseY = 60;
    input.keys[kKeyEscape] = true;
    RunMainLoopPass();
    input.keys[kKeyEscape] = false;
}

void KRandomPlayer::Play(KInputSnapshot& input, int escapeEvery) {
    // Keys held last pass are mostly let go, so that presses are short as a child's are.
    for (uint8_t key : {kKeyLeft, kKeyUp, kKeyDown, kKeyRight, kKeyF4, kKeyEscape}) {
        if (input.keys[key] && Below(3) != 0) {
            input.keys[key] = false;
        }
    }
    const int roll = Below(100);
    if (roll < 40) {
        // Small wanders and big jumps, sometimes off the frame.
        input.mouseX += Below(41) - 20;
        input.mouseY += Below(41) - 20;
        input.mouseX = std::clamp(input.mouseX, -30, 670);
        input.mouseY = std::clamp(input.mouseY, -30, 510);
    } else if (roll < 50) {
        input.mouseX = Below(700) - 30;
        input.mouseY = Below(540) - 30;
    } else if (roll < 70) {
        input.buttonDown = !input.buttonDown;
    } else if (roll < 76) {
        constexpr uint8_t kArrows[] = {kKeyLeft, kKeyUp, kKeyDown, kKeyRight};
        input.keys[kArrows[Below(4)]] = true;
    } else if (roll < 77) {
        input.keys[kKeyF4] = true;
    }
    if (escapeEvery > 0 && Below(escapeEvery) == 0) {
        // Let go of the mouse too: the menu's first pass would take a held button as a
        // press, and the player must never reach the quit item.
        input.keys[kKeyEscape] = true;
        input.buttonDown = false;
    }
}

void KRandomPlayer::PlayInMenu(KInputSnapshot& input) {
    input.mouseX = Below(640);
    input.mouseY = Below(480);
    input.buttonDown = !IsOnQuitItem(input.mouseX, input.mouseY) && Below(64) == 0;
}

long ResidentKilobytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
