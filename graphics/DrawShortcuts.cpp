// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "graphics/DrawShortcuts.h"

#include "graphics/KGraphic.h"
#include "platform/KGameWindow.h"

#include <GL/gl.h>
#include <cmath>

namespace {

bool IsWhole(float v) {
    return v == std::floor(v);
}

// A texel times an opaque white colour is the texel itself.
bool ModulatesByOpaqueWhite() {
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    return mode == GL_MODULATE && colour[0] == 1 && colour[1] == 1 && colour[2] == 1 &&
           colour[3] == 1;
}

// The projection SetWorldView sets, shown unscaled: one game unit is one pixel.
bool IsScreenUnscaled() {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] != KGraphic::g_screenWidth || viewport[3] != KGraphic::g_screenHeight) {
        return false;
    }
    GLfloat p[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    const float halfWidth = float(viewport[2]) / 2;
    const float halfHeight = float(viewport[3]) / 2;
    return p[1] == 0 && p[3] == 0 && p[4] == 0 && p[7] == 0 && p[12] == -1 && p[13] == -1 &&
           p[15] == 1 && std::fabs(p[0] * halfWidth - 1) < 1e-6f &&
           std::fabs(p[5] * halfHeight - 1) < 1e-6f;
}

// The model-view moves the quad by whole pixels and does nothing else to it.
bool IsMovedByWholePixels() {
    GLfloat m[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    return m[0] == 1 && m[1] == 0 && m[3] == 0 && m[4] == 0 && m[5] == 1 && m[7] == 0 &&
           m[15] == 1 && IsWhole(m[12]) && IsWhole(m[13]);
}

// Each texel of a whole-texel rectangle drawn at its own size, unturned and unscaled, covers
// exactly one pixel and is sampled at its centre, where filtering between texels gives the
// texel itself.
bool LandsTexelPerPixel(float sx1, float sy1, float sx2, float sy2) {
    return IsWhole(sx1) && IsWhole(sy1) && IsWhole(sx2) && IsWhole(sy2) && IsScreenUnscaled() &&
           IsMovedByWholePixels();
}

bool AreShortcutsOn() {
    return KGraphic::g_drawShortcuts && !KGameWindow::IsHardwareAccelerated();
}

} // namespace

KDrawShortcuts BeginDrawShortcuts(bool blended) {
    KDrawShortcuts taken;
    if (!AreShortcutsOn()) {
        return taken;
    }
    if (ModulatesByOpaqueWhite()) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        taken.replaced = true;
    }
    // Blending a fragment of alpha 0 with GL_SRC_ALPHA adds nothing to what is there, with
    // either destination factor the game uses; such fragments are dropped before blending.
    if (blended && !glIsEnabled(GL_ALPHA_TEST)) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0);
        taken.alphaTested = true;
    }
    return taken;
}

KDrawShortcuts BeginDrawShortcuts(uint32_t target, bool blended, float sx1, float sy1, float sx2,
                                  float sy2) {
    KDrawShortcuts taken = BeginDrawShortcuts(blended);
    if (AreShortcutsOn() && LandsTexelPerPixel(sx1, sy1, sx2, sy2)) {
        taken.target = target;
        glGetTexParameteriv(target, GL_TEXTURE_MIN_FILTER, &taken.minFilter);
        glGetTexParameteriv(target, GL_TEXTURE_MAG_FILTER, &taken.magFilter);
        taken.nearest = taken.minFilter != GL_NEAREST || taken.magFilter != GL_NEAREST;
        if (taken.nearest) {
            glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
    }
    return taken;
}

void EndDrawShortcuts(const KDrawShortcuts& taken) {
    if (taken.replaced) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    if (taken.alphaTested) {
        glAlphaFunc(GL_ALWAYS, 0);
        glDisable(GL_ALPHA_TEST);
    }
    if (taken.nearest) {
        glTexParameteri(taken.target, GL_TEXTURE_MIN_FILTER, taken.minFilter);
        glTexParameteri(taken.target, GL_TEXTURE_MAG_FILTER, taken.magFilter);
    }
}
