#include "shell/Application.h"

int RunPikabo() { return 0; }
