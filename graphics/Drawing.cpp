// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The blits and the frame operations. Games give top-left, y-down screen pixels; OpenGL's
// projection has y up, so every y is turned into g_screenHeight - y here.
#include "graphics/KGraphic.h"

#include "graphics/DrawCommand.h"
#include "graphics/DrawShortcuts.h"

#include <GL/gl.h>
#include <algorithm>

namespace {

// Screen y to OpenGL y, in the 16-bit arithmetic of the integer positions.
int FlipY(int16_t y) {
    return static_cast<int16_t>(KGraphic::g_screenHeight - y);
}

} // namespace

void KGraphic::DrawTexturedQuad(float sx1, float sy1, float sx2, float sy2, int x, int flippedY,
                                int w, int h, bool flipX, bool flipY, bool blended) {
    glEnable(target);
    glBindTexture(target, textureName);
    const KDrawShortcuts shortcuts = BeginDrawShortcuts(target, blended, sx1, sy1, sx2, sy2);
    // Texture coordinates of the quad's left and right edges, and of its top and bottom.
    float left = flipX ? sx2 : sx1;
    float right = flipX ? sx1 : sx2;
    float top = flipY ? sy2 : sy1;
    float bottom = flipY ? sy1 : sy2;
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
    glDisable(GL_BLEND);
    glPushMatrix();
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
        glTranslatef(x + hw, flippedY - hh, 0);
        if (angle != 0) {
            glRotatef(angle, 0, 0, 1);
        }
        if (zoom != 1) {
            glScalef(zoom, zoom, 1);
        }
    }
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
    glColor4f(1, 1, 1, 1);
    glPopMatrix();
}

void KGraphic::DrawBlitTiled(int16_t x, int16_t y, int16_t width, int16_t height, float repeat,
                             float angle) {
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
    const float t = target == GL_TEXTURE_2D ? repeat : textureHeight;
    // Turned and repeated: the texels are filtered as ever.
    const KDrawShortcuts shortcuts = BeginDrawShortcuts(false);
    glBegin(GL_QUADS);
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
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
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
    glOrtho(0, g_screenWidth, 0, g_screenHeight, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const float cx = float(g_screenWidth / 2);
    const float cy = float(g_screenHeight / 2);
    glTranslatef(cx, cy, 0);
    glRotatef(angle, 0, 0, 1);
    glScalef(zoom, zoom, 0);
    glTranslatef(-cx, -cy, 0);
    glTranslatef(offsetX, offsetY, 0);
}

void KGraphic::ResetView() {
    SetWorldView(0, 0, 0, 1, false);
}

// The operations the scenes call. Each becomes a command of the frame, drawn at once or kept
// back while the frame is the same as the one on the screen (graphics/FrameRecord.cpp). A
// picture that failed to load draws nothing (and touches no state), rather than a white quad
// from texture 0, and is not part of the frame.

KDrawCommand KGraphic::PictureCommand(uint32_t op, bool flipX, bool flipY) {
    KDrawCommand command;
    command.op = op;
    command.picture = loadSerial;
    command.blend = uint32_t(blendSource) << 16 | blendDestination;
    command.flags = (flipX ? KDrawCommand::kFlipX : 0) | (flipY ? KDrawCommand::kFlipY : 0);
    command.graphic = this;
    return command;
}

void KGraphic::Blit(float sx1, float sy1, float sx2, float sy2, int16_t x, int16_t y, bool flipX,
                    bool flipY) {
    if (width <= 0) {
        return;
    }
    KDrawCommand command = PictureCommand(KDrawCommand::kBlit, flipX, flipY);
    SetValues(command, {sx1, sy1, sx2, sy2, float(x), float(y)});
    if (!KeepBack(command)) {
        DrawBlit(sx1, sy1, sx2, sy2, x, y, flipX, flipY);
    }
}

void KGraphic::BlitAlpha(float sx1, float sy1, float sx2, float sy2, int16_t x, int16_t y,
                         bool flipX, bool flipY) {
    if (width <= 0) {
        return;
    }
    KDrawCommand command = PictureCommand(KDrawCommand::kBlitAlpha, flipX, flipY);
    SetValues(command, {sx1, sy1, sx2, sy2, float(x), float(y)});
    if (!KeepBack(command)) {
        DrawBlitAlpha(sx1, sy1, sx2, sy2, x, y, flipX, flipY);
    }
}

void KGraphic::BlitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, int16_t x, int16_t y,
                               float angle, float zoom, float alpha, bool flipX, bool flipY) {
    if (zoom == 0 || alpha <= 0 || width <= 0) {
        return;
    }
    KDrawCommand command = PictureCommand(KDrawCommand::kBlitAlphaRectFx, flipX, flipY);
    SetValues(command, {sx1, sy1, sx2, sy2, float(x), float(y), angle, zoom, alpha});
    if (!KeepBack(command)) {
        DrawBlitAlphaRectFx(sx1, sy1, sx2, sy2, x, y, angle, zoom, alpha, flipX, flipY);
    }
}

void KGraphic::BlitTiled(int16_t x, int16_t y, int16_t width, int16_t height, float repeat,
                         float angle) {
    if (this->width <= 0) {
        return;
    }
    KDrawCommand command = PictureCommand(KDrawCommand::kBlitTiled, false, false);
    SetValues(command, {float(x), float(y), float(width), float(height), repeat, angle});
    if (!KeepBack(command)) {
        DrawBlitTiled(x, y, width, height, repeat, angle);
    }
}

void KGraphic::DrawFilledRect(float x1, float y1, float x2, float y2, float r, float g, float b,
                              float a) {
    KDrawCommand command;
    command.op = KDrawCommand::kFilledRect;
    SetValues(command, {x1, y1, x2, y2, r, g, b, a});
    if (!KeepBack(command)) {
        DrawRect(x1, y1, x2, y2, r, g, b, a);
    }
}

void KGraphic::SetClearColor(float r, float g, float b, float a) {
    KDrawCommand command;
    command.op = KDrawCommand::kClearColor;
    SetValues(command, {r, g, b, a});
    if (!KeepBack(command)) {
        glClearColor(r, g, b, a);
    }
}

void KGraphic::SetWorldView(float offsetX, float offsetY, float angle, float zoom, bool clear) {
    KDrawCommand command;
    command.op = KDrawCommand::kWorldView;
    command.flags = clear ? KDrawCommand::kClear : 0;
    SetValues(command, {offsetX, offsetY, angle, zoom});
    if (!KeepBack(command)) {
        DrawWorldView(offsetX, offsetY, angle, zoom, clear);
    }
}

void KGraphic::SetDrawColor(float r, float g, float b, float a) {
    KDrawCommand command;
    command.op = KDrawCommand::kDrawColor;
    SetValues(command, {r, g, b, a});
    if (!KeepBack(command)) {
        glColor4f(r, g, b, a);
    }
}

void KGraphic::SetValues(KDrawCommand& command, std::initializer_list<float> values) {
    std::copy(values.begin(), values.end(), command.values);
}

void KGraphic::Execute(const KDrawCommand& c) {
    const float* v = c.values;
    const bool flipX = (c.flags & KDrawCommand::kFlipX) != 0;
    const bool flipY = (c.flags & KDrawCommand::kFlipY) != 0;
    const auto i16 = [](float value) { return static_cast<int16_t>(value); };
    switch (c.op) {
    case KDrawCommand::kBlit:
        c.graphic->DrawBlit(v[0], v[1], v[2], v[3], i16(v[4]), i16(v[5]), flipX, flipY);
        break;
    case KDrawCommand::kBlitAlpha:
        c.graphic->DrawBlitAlpha(v[0], v[1], v[2], v[3], i16(v[4]), i16(v[5]), flipX, flipY);
        break;
    case KDrawCommand::kBlitAlphaRectFx:
        c.graphic->DrawBlitAlphaRectFx(v[0], v[1], v[2], v[3], i16(v[4]), i16(v[5]), v[6], v[7],
                                       v[8], flipX, flipY);
        break;
    case KDrawCommand::kBlitTiled:
        c.graphic->DrawBlitTiled(i16(v[0]), i16(v[1]), i16(v[2]), i16(v[3]), v[4], v[5]);
        break;
    case KDrawCommand::kFilledRect:
        DrawRect(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        break;
    case KDrawCommand::kClearColor:
        glClearColor(v[0], v[1], v[2], v[3]);
        break;
    case KDrawCommand::kWorldView:
        DrawWorldView(v[0], v[1], v[2], v[3], (c.flags & KDrawCommand::kClear) != 0);
        break;
    case KDrawCommand::kDrawColor:
        glColor4f(v[0], v[1], v[2], v[3]);
        break;
    default:
        break;
    }
}
