// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The start-up dialog's template, "DIALOGINTRO", kept as data.
#pragma once

#include "platform/DialogBox.h"

constexpr int16_t kIdOk = 102;
constexpr int16_t kIdQuit = 103;
constexpr int16_t kIdHelp = 107;
constexpr int16_t kIdNoMusic = 118;

// The template with bitmap 100 attached to its picture control.
const KDialogTemplate& GetDialogIntroTemplate();
// The maker's web address shown on the dialog's address line: the build's publisher site,
// empty when none is configured.
const char* GetPublisherSite();
