// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Opens a file or a web address in the user's default program.
#pragma once

// Started without a shell, so no path or address can become a command. True when the
// program that opens it was started (or a recorder took it); false when there is none (no
// xdg-open on the machine) or it could not be started. It shows nothing itself.
bool OpenDocument(const char* path, bool maximized);

// Tests replace the launcher by a recorder (null restores xdg-open).
using KDocumentRecorder = void (*)(const char* path, bool maximized);
void SetDocumentRecorder(KDocumentRecorder recorder);
