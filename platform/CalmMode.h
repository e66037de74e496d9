// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Calm mode: the backgrounds and the decorations that tell the child nothing (turning stars,
// rocking, pulsing) stand still; what the child does and what shows a result moves as ever.
// For children upset by constant motion, and for machines that draw in software, where a
// picture that does not change costs nothing to show. Off unless asked for, on the command
// line or by the desktop's setting for less animation.
#pragma once

// Set once before the first scene starts; holds for the whole run.
extern bool g_calmMode;

// The command line's choice: --calm, --no-calm, or neither.
enum class KCalmChoice { kFollowDesktop, kCalm, kNotCalm };

// True when the desktop asks programs for less animation: GNOME's
// org.gnome.desktop.interface enable-animations, where its schema is installed, or GTK's
// gtk-enable-animations (GTK must have been started for the latter to be read).
bool DesktopAsksForLessMotion();

// GNOME's setting alone, read from the schemas in `schemaFolder` and the key file `keyFile`
// (null for the system's schemas and its usual settings store). False when the schema or
// its key is missing.
bool GnomeTurnsAnimationsOff(const char* schemaFolder, const char* keyFile);

// The mode a run takes: the command line's choice, or the desktop's when it made none.
bool ChooseCalmMode(KCalmChoice choice);
