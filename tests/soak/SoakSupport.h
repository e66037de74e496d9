// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Shared by the bad-data, long-play and scene-switch tests: a private copy of the data
// folder the game reads instead of the real one, one pass of the main loop, the menu's
// games and a seeded random player.
#pragma once

#include "platform/Input.h"
#include "shell/Scene.h"

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

// A data folder in a temporary folder that the game takes as the one beside its executable.
// Every file is a link to the real one until a test damages it. The real folder comes back
// when the copy is destroyed.
class KDataFolderCopy {
  public:
    KDataFolderCopy();
    ~KDataFolderCopy();
    KDataFolderCopy(const KDataFolderCopy&) = delete;
    KDataFolderCopy& operator=(const KDataFolderCopy&) = delete;

    // The real data folder, "data" included.
    static std::filesystem::path RealData();
    // Replaces data/<relative> by a damaged copy of its own (or removes it). Truncated
    // keeps the first half, Stub the first 10 bytes (less than any header).
    enum class KDamage { Missing, Empty, Truncated, Stub, RandomBytes };
    void Damage(const std::string& relative, KDamage damage);
    // Keeps only the first `bytes` bytes of data/<relative>.
    void CutTo(const std::string& relative, size_t bytes);

  private:
    std::filesystem::path folder;
    std::string savedExeFolder;
};

const char* DamageName(KDataFolderCopy::KDamage damage);

// One pass of the main loop: the scene, the view reset, the pointer, the flip (which holds
// no frame time in the tests), and a finish of the drawing in place of the buffer swap.
void RunMainLoopPass();

// A game reached from the main menu: its item, a point inside that item only, its routine.
struct KMenuGame {
    const char* name;
    int item;
    int16_t x, y;
    KFrameRoutine frame;
};
constexpr int kMenuGameCount = 6;
extern const KMenuGame g_menuGames[kMenuGameCount];
const KMenuGame* FindMenuGame(const char* name);

// Lets go of every key, presses and releases the game's menu item (two passes).
void ClickMenuItem(const KMenuGame& game, KInputSnapshot& input);
// Lets go of the mouse away from every menu item and holds Escape for one pass.
void PressEscape(KInputSnapshot& input);

// A child at the mouse and the keyboard: moves, presses, releases, Escape, F4 and the arrow
// keys, drawn from a seeded generator so that every run is the same.
class KRandomPlayer {
  public:
    explicit KRandomPlayer(uint32_t seed) : random(seed) {}
    // Changes the input for the next pass. Escape comes about once every escapeEvery passes.
    void Play(KInputSnapshot& input, int escapeEvery);
    // Moves and presses that stay away from the menu's quit item.
    void PlayInMenu(KInputSnapshot& input);

  private:
    int Below(int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); }
    std::mt19937 random;
};

// The resident size of this process in kilobytes (/proc/self/statm).
long ResidentKilobytes();
