// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the input layer learns from the window system's events (platform layer only). Input
// is polled, but a press and its release can both fall between two frames (a touchpad tap,
// a quick key); the events of such a press are noted here so that it still reads as down
// for one frame.
#pragma once

#include <SDL.h>

// Takes a mouse button or key event as it arrives; the event itself is never queued.
void NoteInputEvent(const SDL_Event& event);
// A new frame begins: presses noted since the last one read as down through this frame.
void BeginInputFrame();
