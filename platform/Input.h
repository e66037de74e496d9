// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Polled input: every call reads the live state of the mouse or the keyboard.
#pragma once

#include <cstdint>

constexpr int kKeyCount = 93;
// Key indices the games use.
constexpr uint8_t kKeyLeft = 0;
constexpr uint8_t kKeyUp = 1;
constexpr uint8_t kKeyDown = 2;
constexpr uint8_t kKeyRight = 3;
constexpr uint8_t kKeyF4 = 13;
constexpr uint8_t kKeyEscape = 24;

struct KKeyEntry {
    uint16_t index;
    uint16_t virtualKey;
};
extern const KKeyEntry g_keyTable[kKeyCount];

void InitInput(void* window);
// Pointer position in game pixels, origin top left; negative left of or above the frame.
int32_t GetMouseX();
int32_t GetMouseY();
// The left button, down at this moment, or pressed since the previous frame began (a press
// released again before anyone looked still reads as down for one frame).
bool IsMouseButtonDown();
// keyIndex 0 to 92 into g_keyTable; twin keys (both Shifts, both Controls) answer alike.
// Like the button, a key pressed and released between two frames reads as down for one.
bool IsKeyDown(uint8_t keyIndex);
// The button reads as up from now until it has been released: the press that leaves one
// scene must not act on the next one. A button that is up already is not held back.
void IgnorePressUntilReleased();
void ShowPointer();
void HidePointer();

// A scripted state that replaces the live devices (tests and replays); null restores the
// live devices. The caller keeps the snapshot alive and may change it between frames. A
// change of source forgets the presses noted so far and any press held back.
struct KInputSnapshot {
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    bool buttonDown = false;
    bool keys[kKeyCount] = {};
};
void SetScriptedInput(const KInputSnapshot* snapshot);
