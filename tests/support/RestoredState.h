// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Values that live for the whole run, put back when a test ends, so the tests of one program
// pass in any order and repeated, not only one test per process.
#pragma once

#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

// Copies of variables a test may change, restored in reverse order when it is destroyed.
class KRestoredState {
  public:
    KRestoredState() = default;
    ~KRestoredState();
    KRestoredState(const KRestoredState&) = delete;
    KRestoredState& operator=(const KRestoredState&) = delete;

    // Keeps the variable's present value to put back later; plain data, arrays included.
    template <typename T> void Keep(T& variable) {
        static_assert(std::is_trivially_copyable_v<T>, "only plain data is copied back");
        std::vector<unsigned char> bytes(sizeof(T));
        std::memcpy(bytes.data(), &variable, sizeof(T));
        restores.push_back([&variable, bytes] { std::memcpy(&variable, bytes.data(), sizeof(T)); });
    }

  private:
    std::vector<std::function<void()>> restores;
};

// Everything the scenes and the shell keep between frames for the whole run: each scene's
// board, progress and timers, the menu's animation, the installed frame routine, the music
// switch, calm mode, the data folder and the quit flag. A scene that gains such a value adds it
// here.
class KRestoredSceneState : public KRestoredState {
  public:
    KRestoredSceneState();
};
