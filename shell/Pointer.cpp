#include "shell/Pointer.h"

bool LoadPointer() { return false; }
void DrawPointer() {}
void FreePointer() {}
