// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main menu's tables and the state it keeps for the whole run, visible to its tests.
#pragma once

#include "scenes/shared/SceneRect.h"

#include <cstdint>
#include <memory>

class KGraphic;

constexpr int kMainMenuItemCount = 7;
constexpr int kMainMenuQuitItem = 4;
// Each rectangle is the item's source in maingames.tga, its place on screen and its hot spot.
extern const KSceneRect g_mainMenuItems[kMainMenuItemCount];

// Kept for the whole run: entering the menu again continues the animation where it was.
struct KMainMenuAnimation {
    float itemZoom[kMainMenuItemCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    double pulsePhase = 0.0;
    int16_t hoveredItem = 5;
    float backgroundAngle = 0.0f;
};
extern KMainMenuAnimation g_mainMenuAnimation;

extern std::unique_ptr<KGraphic> g_mainMenuBackground;
extern std::unique_ptr<KGraphic> g_mainMenuPicture;
