// Data files live in the data folder beside the executable.
#pragma once

constexpr int kMaxPath = 260;
extern char g_exeFolder[kMaxPath];

// Fills g_exeFolder with the executable's folder and reads the counter frequency.
void InitDataFolder();
// The absolute path of a data file; accepts '\' and '/' alike. The result lives in one
// static buffer that the next call overwrites.
const char* MakeDataPath(const char* relativePath);
