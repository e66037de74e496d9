// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/scenes/slide/SlideTestFixture.h"

void OtherScene() {}
