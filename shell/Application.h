// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program: start-up sequence, main loop and shutdown.
#pragma once

#include "shell/CommandLine.h"

// Runs the whole program and returns its exit status: 0 for a normal end (the quit item,
// the window's close, Quit in the dialog, the driver download), 1 for a start-up failure
// after its message. When a sound server holds the device's closing, it ends the process
// itself with that status instead of returning.
int RunPikabo(const KLaunchOptions& options);

// The start-up after the dialog: the game window, the missing-driver page, the pointer and
// the main menu. kPlaying when the menu runs; otherwise the program ends, normally
// (kEnded: the driver download, or a close on the driver page) or for a failure whose
// message has been shown (kFailed).
enum class KStartOutcome { kPlaying, kEnded, kFailed };
KStartOutcome OpenGame(bool windowed);
// The shutdown: the one-copy lock, every scene's objects, the pointer, the window, then the
// sound device, in that order. Safe whatever the start-up reached. False when the process
// must end without waiting or putting anything more away: the sound server still holds the
// device's closing after a bounded wait, or the window was destroyed from outside (its
// context and the window are then left as they are).
bool CloseGame();

// Sets the allocator so that a scene's large buffers are given back to the system when freed,
// instead of settling in the heap for the rest of the run. OpenGame does it first.
void KeepSceneBuffersApart();

// One pass of the main loop: the active scene's frame, the pointer, the flip. A pass whose
// scene routine changed the scene (and the first pass, after the menu's start) gives the heap
// that the loading freed back to the system before it draws the pointer.
void RunFramePass();
