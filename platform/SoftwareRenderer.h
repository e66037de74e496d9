// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the game does about OpenGL drivers that draw on the processor.
#pragma once

// True when the OpenGL vendor or renderer string names a software renderer (any case).
bool IsSoftwareRenderer(const char* vendor, const char* renderer);

// How many rasterizer threads the software renderer gets for a window of this size showing
// the game's frame, on a machine with this many cores.
int RasterizerThreadsFor(int windowWidth, int windowHeight, int frameWidth, int frameHeight,
                         int cores);
// Caps the rasterizer threads of Mesa's software renderer (llvmpipe) to what the frame needs
// at the desktop's size, the largest it is shown at (full screen, or a maximized window),
// unless the user chose their number (LP_NUM_THREADS). Mesa reads it when its driver loads,
// so this comes after the video system starts and before the driver loads; other drivers
// ignore it.
void CapSoftwareRendererThreads(int frameWidth, int frameHeight);
// Once the driver has loaded (and read the cap), takes the cap out of the environment again:
// programs the game starts, a web browser among them, are not capped.
void EndSoftwareRendererThreadCap();
