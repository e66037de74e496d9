// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/StartupDialog.h"

#include "platform/ErrorBox.h"
#include "platform/KGameWindow.h"
#include "platform/OpenDocument.h"
#include "platform/Translation.h"
#include "resources/DialogIntro.h"
#include "shell/Scene.h"

#include <cstdio>
#include <string>

KStartupCommand DecideStartupCommand(int16_t controlId, bool noMusicTicked) {
    KStartupCommand command;
    switch (controlId) {
    case kIdOk:
    case kIdQuit:
        command.closes = true;
        command.result = controlId == kIdOk ? 1 : 0;
        command.setsMusic = true;
        command.musicEnabled = noMusicTicked ? 0 : 1;
        break;
    case kIdHelp:
        command.opensHelp = true;
        break;
    default:
        // Escape's cancel command among them: only "Ok" and "Quit" end the dialog.
        break;
    }
    return command;
}

KDialogPlacement PlaceStartupDialog(KDialogBaseUnits base, int captionHeight, int desktopWidth,
                                    int desktopHeight) {
    KDialogRect r = DialogUnitsToPixels({0, 0, 230, 120 + captionHeight}, base);
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    return {(desktopWidth - w) / 2, (desktopHeight - h) / 2, w, h};
}

namespace {

void PlaceDialog(KDialogWindow* dialog) {
    KDialogRect r{0, 0, 230, 120 + GetCaptionHeight()};
    MapDialogRect(dialog, r);
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    MoveDialog(dialog, (GetDesktopWidth() - w) / 2, (GetDesktopHeight() - h) / 2, w, h);
}

} // namespace

bool StartupDialogProc(KDialogWindow* dialog, KDialogEvent event, int16_t controlId) {
    if (event == KDialogEvent::Init) {
        PlaceDialog(dialog);
        return true;
    }
    KStartupCommand command =
        DecideStartupCommand(controlId, IsDlgButtonChecked(dialog, kIdNoMusic));
    if (command.setsMusic) {
        g_musicEnabled = command.musicEnabled;
    }
    if (command.opensHelp) {
        ShowHelp();
    }
    if (command.closes) {
        EndDialog(dialog, command.result);
    }
    return true;
}

bool ShowStartupDialog() {
    // The game window comes next: its slow part is done while the player reads the dialog.
    int result = DialogBoxFromTemplate(GetDialogIntroTemplate(), StartupDialogProc,
                                       KGameWindow::PrepareVideo);
    // A dialog that cannot be shown at all starts the game, with music on.
    return result != 0;
}

void ShowHelp() {
    const std::string index = LocalizedDataPath("data\\help\\index.html");
    if (OpenDocument(index.c_str(), true)) {
        return;
    }
    // With no program to open them, the player is at least told where the pages are.
    char text[2048];
    std::snprintf(text, sizeof text,
                  Translate("The help pages could not be opened: no program to show them was "
                            "found. They are in %s, which a web browser can open."),
                  index.c_str());
    ReportError(Translate("Help"), text);
}
