// The full-screen page shown when OpenGL runs on a software renderer.
#pragma once

#include <cstdint>

// True when the player chose the driver download (the program then ends).
bool ShowMissingDriverPage();

enum class KDriverPageChoice { Continue, Download };
// The page's two buttons; both rectangles include their edges. Anywhere else continues.
KDriverPageChoice ClassifyDriverPageClick(int16_t x, int16_t y);
// The driver download page on the publisher's site.
const char* GetDriverDownloadAddress();
