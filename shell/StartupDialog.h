// The welcome dialog shown before the game window opens.
#pragma once

// True when the player chose "Ok" (or the dialog could not be shown), false for "Quit".
bool ShowStartupDialog();
// Opens the help pages in the user's browser; the dialog stays open.
void ShowHelp();
