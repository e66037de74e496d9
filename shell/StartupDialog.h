// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The welcome dialog shown before the game window opens.
#pragma once

#include "platform/DialogBox.h"

#include <cstdint>

// True when the player chose "Ok" (or the dialog could not be shown), false for "Quit".
bool ShowStartupDialog();
// Opens the help pages in the user's browser; the dialog stays open.
void ShowHelp();
bool StartupDialogProc(KDialogWindow* dialog, KDialogEvent event, int16_t controlId);

// What a command from one of the dialog's controls does.
struct KStartupCommand {
    bool closes = false;    // the dialog ends, with result
    int result = 0;         // 1 for "Ok", 0 for "Quit"
    bool setsMusic = false; // g_musicEnabled takes musicEnabled
    uint8_t musicEnabled = 1;
    bool opensHelp = false;
};
KStartupCommand DecideStartupCommand(int16_t controlId, bool noMusicTicked);

// Where the dialog goes: 230 by (120 + caption height) dialog units, centred on the desktop.
struct KDialogPlacement {
    int x, y, width, height;
};
KDialogPlacement PlaceStartupDialog(KDialogBaseUnits base, int captionHeight, int desktopWidth,
                                    int desktopHeight);
