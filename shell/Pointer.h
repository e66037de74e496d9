// The shared mouse pointer the shell draws above every scene.
#pragma once

bool LoadPointer();
void DrawPointer();
void FreePointer();
