// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Decoding of the one JPEG page into the same in-memory layout as a TGA file, so that
// LoadPicture converts both alike.
#pragma once

#include "graphics/Image.h"

// Reads and decodes a JPEG file: 24 bits, bottom row first, B, G, R. Returns an empty image
// after reporting what went wrong.
KImage LoadSystemPicture(const char* path);
