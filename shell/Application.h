// The program: start-up sequence, main loop and shutdown. Returns the exit status (0).
#pragma once

int RunPikabo();

// One pass of the main loop: the active scene's frame, the pointer, the flip. A pass whose
// scene routine changed the scene (and the first pass, after the menu's start) gives the heap
// that the loading freed back to the system before it draws the pointer.
void RunFramePass();
