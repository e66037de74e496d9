// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

bool StartSlideGame();
void SlideGameFrame();
void EndSlideGame();
