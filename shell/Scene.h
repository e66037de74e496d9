// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The scene mechanism: exactly one scene is active, the one whose per-frame routine
// g_frameRoutine points to. A scene leaves by calling its own end routine and then the next
// scene's start routine from inside its per-frame routine, and returns at once.
#pragma once

#include <cstdint>
#include <memory>

class KAudioTrack;

using KFrameRoutine = void (*)();
extern KFrameRoutine g_frameRoutine;

// 1 unless "No Music" was ticked in the start-up dialog; holds for the whole run.
extern uint8_t g_musicEnabled;
// The music of the menu and of the slide, block, music and memory games.
extern std::unique_ptr<KAudioTrack> g_musicTrack;

// Every game calls it after its own end routine when the player leaves with Escape.
void ReturnToMainMenu();

// Runs one frame of the active scene, if any. A change of scene by itself leaves the button
// as it is: a button held over a menu item when a game returns to the menu starts that item.
// Only a press that ends a screen (a menu item, the driver page) is held back from the next
// one, by whoever takes it.
void RunSceneFrame();
