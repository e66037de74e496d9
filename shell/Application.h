// The program: start-up sequence, main loop and shutdown. Returns the exit status (0).
#pragma once

int RunPikabo();
