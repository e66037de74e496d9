// The program: start-up sequence, main loop and shutdown. Returns the exit status (0).
#pragma once

int RunPikabo();

// One pass of the main loop: the active scene's frame, the pointer, the flip.
void RunFramePass();
