// The full-screen page shown when OpenGL runs on a software renderer.
#pragma once

// True when the player chose the driver download (the program then ends).
bool ShowMissingDriverPage();
