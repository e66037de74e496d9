// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The game window's X error filter (X11 only). Requests already on their way when the window
// went are refused by the server with errors about it; those end the game as the window's
// destruction does, instead of the default handler ending the process.
#pragma once

#include <X11/Xlib.h>

// True for an error that says the game window is gone: BadWindow or BadDrawable (the core
// ones, or GLX's own, whose codes start at glxErrorBase; 0 when GLX is absent) about it.
bool IsGameWindowGone(const XErrorEvent& error, Window gameWindow, int glxErrorBase);

// The handler installed with the game window: it takes the errors above and hands every
// other one to the handler that was installed before it.
int FilterXError(Display* display, XErrorEvent* error);

// Test seam: the window and the previous handler the filter works with.
void SetXErrorFilterTarget(Window gameWindow, int glxErrorBase, XErrorHandler previous);
