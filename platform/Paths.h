// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Data files live in the data folder beside the executable.
#pragma once

#include <climits>

// Linux's own limit for a path, terminator included.
constexpr int kMaxPath = PATH_MAX;
extern char g_exeFolder[kMaxPath];

// Fills g_exeFolder with the executable's folder and reads the counter frequency.
void InitDataFolder();
// The absolute path of a data file. The relative path may use '\' and '/' alike (both become
// '/'); the folder's name is taken as it is. The result lives in one static buffer that the
// next call overwrites; a path longer than the buffer is cut short.
const char* MakeDataPath(const char* relativePath);
