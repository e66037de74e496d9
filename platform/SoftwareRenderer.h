// What the game does about OpenGL drivers that draw on the processor.
#pragma once

// True when the OpenGL vendor or renderer string names a software renderer (any case).
bool IsSoftwareRenderer(const char* vendor, const char* renderer);

// How many rasterizer threads the software renderer gets for a window of this size showing
// the game's frame, on a machine with this many cores.
int RasterizerThreadsFor(int windowWidth, int windowHeight, int frameWidth, int frameHeight,
                         int cores);
// Caps the rasterizer threads of Mesa's software renderer (llvmpipe) to what a window of
// this size needs, unless the user chose their number (LP_NUM_THREADS). Mesa reads it when
// its driver loads, so this comes before the window is made; other drivers ignore it.
void CapSoftwareRendererThreads(int windowWidth, int windowHeight, int frameWidth, int frameHeight);
// Once the OpenGL context exists (the driver has read the cap), takes the cap out of the
// environment again: programs the game starts, a web browser among them, are not capped.
void EndSoftwareRendererThreadCap();
