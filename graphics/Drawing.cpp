// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The blits and the frame operations. Games give top-left, y-down screen pixels; OpenGL's
// projection has y up, so every y is turned into g_screenHeight - y here.
#include "graphics/KGraphic.h"

#include "graphics/DrawShortcuts.h"

#include <GL/gl.h>

namespace {

// Screen y to OpenGL y, in the 16-bit arithmetic of the integer positions.
int FlipY(int16_t y) {
    // The subtraction is done in int and then cut to 16 bits: on a screen 480 high, y 100 becomes
    // 380.
    return static_cast<int16_t>(KGraphic::g_screenHeight - y);
}

} // namespace

// Draws the rectangle with its top-left corner at (x, flippedY), reaching h down from there. A
// flip swaps texture coordinates only, so the quad covers the same pixels. The target is left
// enabled and the texture bound.
void KGraphic::DrawTexturedQuad(float sx1, float sy1, float sx2, float sy2, int x, int flippedY,
                                int w, int h, bool flipX, bool flipY, bool blended) {
    glEnable(target);
    glBindTexture(target, textureName);
    // Comes after the bind, because the filters it reads and sets belong to the bound texture, and
    // before the division below, because it tests the source rectangle in whole texels.
    const KDrawShortcuts shortcuts = BeginDrawShortcuts(target, blended, sx1, sy1, sx2, sy2);
    // Texture coordinates of the quad's left and right edges, and of its top and bottom.
    float left = flipX ? sx2 : sx1;
    float right = flipX ? sx1 : sx2;
    float top = flipY ? sy2 : sy1;
    float bottom = flipY ? sy1 : sy2;
    // GL_TEXTURE_2D coordinates run from 0 to 1 over the padded texture, while the rectangle
    // target takes texels. A picture 100 wide and no higher lies in a texture of side 128, so its
    // right edge is 100 / 128 = 0.78125.
    if (target == GL_TEXTURE_2D) {
        left /= textureWidth;
        right /= textureWidth;
        top /= textureHeight;
        bottom /= textureHeight;
    }
    glBegin(GL_QUADS);
    glTexCoord2f(left, top);
    glVertex3i(x, flippedY, 0);
    glTexCoord2f(left, bottom);
    glVertex3i(x, flippedY - h, 0);
    glTexCoord2f(right, bottom);
    glVertex3i(x + w, flippedY - h, 0);
    glTexCoord2f(right, top);
    glVertex3i(x + w, flippedY, 0);
    glEnd();
    EndDrawShortcuts(shortcuts);
}

void KGraphic::DrawBlit(float sx1, float sy1, float sx2, float sy2, int16_t x, int16_t y,
                        bool flipX, bool flipY) {
    // The alpha blits leave blending on, so it is turned off here; the texels' alpha then has no
    // effect and the quad replaces what is under it.
    glDisable(GL_BLEND);
    glPushMatrix();
    // The size is cut to whole pixels: a source from 10.5 to 20.25 is drawn 9 wide.
    DrawTexturedQuad(sx1, sy1, sx2, sy2, x, FlipY(y), int(sx2 - sx1), int(sy2 - sy1), flipX, flipY,
                     false);
    glPopMatrix();
}

void KGraphic::DrawBlitAlpha(float sx1, float sy1, float sx2, float sy2, int16_t x, int16_t y,
                             bool flipX, bool flipY) {
    glEnable(GL_BLEND);
    glBlendFunc(blendSource, blendDestination);
    glPushMatrix();
    DrawTexturedQuad(sx1, sy1, sx2, sy2, x, FlipY(y), int(sx2 - sx1), int(sy2 - sy1), flipX, flipY,
                     true);
    glPopMatrix();
}

void KGraphic::DrawBlitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, int16_t x, int16_t y,
                                   float angle, float zoom, float alpha, bool flipX, bool flipY) {
    const float hw = (sx2 - sx1) * 0.5f;
    const float hh = (sy2 - sy1) * 0.5f;
    const int flippedY = FlipY(y);
    const bool transformed = angle != 0 || zoom != 1;
    glPushMatrix();
    if (transformed) {
        // Moves the origin to the rectangle's centre so that turning and zooming leave the centre
        // in place. On a screen 480 high, a 32 by 32 source at (100, 50) has its centre at (116,
        // 414); at zoom 2 it spans x 84 to 148.
        glTranslatef(x + hw, flippedY - hh, 0);
        if (angle != 0) {
            glRotatef(angle, 0, 0, 1);
        }
        if (zoom != 1) {
            glScalef(zoom, zoom, 1);
        }
    }
    // Must precede the quad: the current colour carries the alpha into the texels, and
    // DrawTexturedQuad looks at it to choose its shortcuts.
    glColor4f(1, 1, 1, alpha);
    glEnable(GL_BLEND);
    glBlendFunc(blendSource, blendDestination);
    glPushMatrix();
    const int w = int(sx2 - sx1);
    const int h = int(sy2 - sy1);
    if (transformed) {
        // Centred on the origin, which the translation put at the rectangle's centre.
        DrawTexturedQuad(sx1, sy1, sx2, sy2, int(-hw), int(hh), w, h, flipX, flipY, true);
    } else {
        DrawTexturedQuad(sx1, sy1, sx2, sy2, x, flippedY, w, h, flipX, flipY, true);
    }
    glPopMatrix();
    // Leaves opaque white, not the colour that was current before, so a later blit does not
    // inherit this alpha.
    glColor4f(1, 1, 1, 1);
    glPopMatrix();
}

void KGraphic::DrawBlitTiled(int16_t x, int16_t y, int16_t width, int16_t height, float repeat,
                             float angle) {
    // Whole halves keep the corners on integers around the centre; an odd width of 101 is thus
    // drawn 100 wide.
    const int halfW = width / 2;
    const int halfH = height / 2;
    const float hw = float(halfW);
    const float hh = float(halfH);
    glDisable(GL_BLEND);
    glEnable(target);
    glBindTexture(target, textureName);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(x + hw, FlipY(y) - hh, 0);
    glRotatef(angle, 0, 0, 1);
    // The rectangle target addresses texels and cannot wrap, so it shows one copy.
    const float s = target == GL_TEXTURE_2D ? repeat : textureWidth;
    // With a repeat of 3 the coordinates run from 0 to 3, and the GL_REPEAT wrap set at upload
    // shows three copies each way.
    const float t = target == GL_TEXTURE_2D ? repeat : textureHeight;
    // Turned and repeated: the texels are filtered as ever.
    const KDrawShortcuts shortcuts = BeginDrawShortcuts(false);
    glBegin(GL_QUADS);
    // The coordinates fall from left to right and from top to bottom, so texel (0, 0) lands at the
    // bottom right: at angle 0 the picture appears turned half round.
    glTexCoord2f(s, t);
    glVertex3i(-halfW, halfH, 0);
    glTexCoord2f(s, 0);
    glVertex3i(-halfW, -halfH, 0);
    glTexCoord2f(0, 0);
    glVertex3i(halfW, -halfH, 0);
    glTexCoord2f(0, t);
    glVertex3i(halfW, halfH, 0);
    glEnd();
    EndDrawShortcuts(shortcuts);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void KGraphic::DrawRect(float x1, float y1, float x2, float y2, float r, float g, float b,
                        float a) {
    const float flippedY1 = g_screenHeight - y1;
    const float flippedY2 = g_screenHeight - y2;
    glEnable(GL_BLEND);
    // Both targets go off, as either may be left enabled by a blit and would texture the
    // rectangle. The picture draws enable their own target again.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // An alpha of 1 covers what is there; any other value adds the colour times alpha to it. Red
    // 0.5 at alpha 0.5 over red 0.25 gives 0.5.
    if (a == 1) {
        glDisable(GL_BLEND);
        glColor3f(r, g, b);
    } else {
        glColor4f(r, g, b, a);
    }
    glBegin(GL_QUADS);
    glVertex3i(int(x1), int(flippedY1), 0);
    glVertex3i(int(x2), int(flippedY1), 0);
    glVertex3i(int(x2), int(flippedY2), 0);
    glVertex3i(int(x1), int(flippedY2), 0);
    glEnd();
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
}

void KGraphic::DrawWorldView(float offsetX, float offsetY, float angle, float zoom, bool clear) {
    if (clear) {
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, with y 0 at the bottom, which is what FlipY counts on.
    glOrtho(0, g_screenWidth, 0, g_screenHeight, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const float cx = float(g_screenWidth / 2);
    const float cy = float(g_screenHeight / 2);
    // OpenGL applies the last call to a point first: the offset, then the zoom and the turn about
    // the screen's centre. On a screen 640 wide with offset 10 and zoom 2, x 320 moves to 330 and
    // then to 340.
    glTranslatef(cx, cy, 0);
    glRotatef(angle, 0, 0, 1);
    glScalef(zoom, zoom, 0);
    glTranslatef(-cx, -cy, 0);
    glTranslatef(offsetX, offsetY, 0);
}

void KGraphic::ResetView() {
    // Goes through SetWorldView rather than DrawWorldView, so the reset is recorded as a command
    // and keeps its place in the frame.
    SetWorldView(0, 0, 0, 1, false);
}
