// What the game does about OpenGL drivers that draw on the processor.
#pragma once

// True when the OpenGL vendor or renderer string names a software renderer (any case).
bool IsSoftwareRenderer(const char* vendor, const char* renderer);

// Caps the rasterizer threads of Mesa's software renderer (llvmpipe), unless the user chose
// their number (LP_NUM_THREADS). Mesa reads it when its driver loads, so this comes before
// the video system starts; other drivers ignore it.
void CapSoftwareRendererThreads();
// Once the OpenGL context exists (the driver has read the cap), takes the cap out of the
// environment again: programs the game starts, a web browser among them, are not capped.
void EndSoftwareRendererThreadCap();
