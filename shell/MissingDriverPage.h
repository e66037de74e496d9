// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The full-screen page shown when OpenGL runs on a software renderer.
#pragma once

#include <cstdint>
#include <string>

// True when the player chose the driver download (the program then ends).
bool ShowMissingDriverPage();

enum class KDriverPageChoice { Continue, Download };
// The page's two buttons; both rectangles include their edges. Anywhere else continues.
KDriverPageChoice ClassifyDriverPageClick(int16_t x, int16_t y);
// Where the download button leads: the download page on the publisher's site, or, when no
// site is configured (an empty one), the help page beside the executable that tells how to
// get an accelerated driver from the distribution.
std::string GetDriverDownloadAddress(const char* site);
