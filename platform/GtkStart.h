// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// GTK serves the start-up dialog and the message boxes; it is started once for both.
#pragma once

// Starts GTK on the first call (naming the program for the desktop first); false when
// there is no display GTK can use. Later calls give the first call's answer.
bool StartGtk();
