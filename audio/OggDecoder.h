// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The decoder's own header, for the audio sources only. Its stock stdio callbacks are left
// out: nothing here opens a file through them, and every file that included them would carry
// their unused static objects.
#pragma once

#ifndef OV_EXCLUDE_STATIC_CALLBACKS
#define OV_EXCLUDE_STATIC_CALLBACKS
#endif
#include <vorbis/vorbisfile.h>
