// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Sixteen face-down cards laid out as a 4 by 4 jigsaw; Escape returns to the menu, F4 deals
// again.
bool StartMemoryGame();
void MemoryGameFrame();
void EndMemoryGame();
