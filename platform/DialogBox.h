// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Modal dialogs built from a template's control table, the way the start-up dialog is
// described: positions in dialog units, a dialog procedure that receives the
// initialisation and every command, and a result handed to EndDialog.
#pragma once

#include <cstdint>

enum class KControlKind : uint8_t { Picture, Text, AutoCheckBox, PushButton, DefaultPushButton };

struct KDialogControl {
    int16_t id; // -1 for controls without an identifier
    KControlKind kind;
    int16_t x, y, width, height; // dialog units
    const char* text;            // shown in the player's language (Translate)
    bool tabStop;
};

// A picture in memory: RGBA bytes, top row first.
struct KDialogPicture {
    int width = 0;
    int height = 0;
    const uint8_t* rgba = nullptr;
};

struct KDialogTemplate {
    const char* title; // shown in the player's language (Translate)
    const char* fontName;
    int16_t fontPoints;
    int16_t width, height; // nominal size, dialog units
    const KDialogControl* controls;
    int controlCount;
    KDialogPicture picture; // shown by the Picture control, at the picture's own size
};

struct KDialogRect {
    int left, top, right, bottom;
};

// Horizontal and vertical base units of a dialog font, in pixels.
struct KDialogBaseUnits {
    int x;
    int y;
};

// Dialog units to pixels: x by base x / 4, y by base y / 8, truncating.
KDialogRect DialogUnitsToPixels(const KDialogRect& units, KDialogBaseUnits base);

struct KDialogWindow;
enum class KDialogEvent { Init, Command };
// Returns true when the event was handled.
using KDialogProc = bool (*)(KDialogWindow* dialog, KDialogEvent event, int16_t controlId);

// Work the program can do while the dialog waits for the player, started once the dialog
// has been drawn so the dialog never appears later for it.
using KDialogWaitTask = void (*)();

// Runs the dialog modally, without an owner window. Returns the value given to EndDialog,
// or -1 when the dialog cannot be shown at all (no display). Escape and the window
// manager's close request never end it; only EndDialog does. A wait task, if any, runs
// once after the dialog is first drawn, unless the dialog has ended before.
int DialogBoxFromTemplate(const KDialogTemplate& dialogTemplate, KDialogProc proc,
                          KDialogWaitTask whileWaiting = nullptr);
void EndDialog(KDialogWindow* dialog, int result);
bool IsDlgButtonChecked(KDialogWindow* dialog, int16_t controlId);
void MapDialogRect(KDialogWindow* dialog, KDialogRect& rect);
void MoveDialog(KDialogWindow* dialog, int x, int y, int width, int height);
// The room a control's text needs to show whole (its picture, for the picture control), and
// the room its place in the template gives it, in pixels: a control that needs more than
// its place is cut or runs over its neighbours.
struct KControlFit {
    int neededWidth, neededHeight;
    int placeWidth, placeHeight;
};
KControlFit MeasureControl(KDialogWindow* dialog, int controlIndex);
// The height of a window caption, and the size of the desktop, in pixels.
int GetCaptionHeight();
int GetDesktopWidth();
int GetDesktopHeight();
