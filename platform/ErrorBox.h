// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Modal message boxes. Every box also writes "title: text" to standard error.
#pragma once

// A modal box owned by the game window (no owner before it exists); title first.
void ReportError(const char* title, const char* text);
// A modal box with no owner window; a null title gives the system's default title.
void ShowMessageBox(const char* title, const char* text);

// Tests replace the boxes by a recorder so nothing ever blocks; null restores the boxes.
// The recorder receives the title as shown (the default title for a null one).
using KMessageRecorder = void (*)(const char* title, const char* text);
void SetMessageRecorder(KMessageRecorder recorder);
