// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The operations the scenes call (graphics/Drawing.cpp draws them). Each becomes a command of
// the frame, drawn at once or kept back while the frame is the same as the one on the screen
// (graphics/FrameRecord.cpp). A picture that failed to load draws nothing (and touches no
// state), rather than a white quad from texture 0, and is not part of the frame.
#include "graphics/DrawCommand.h"
#include "graphics/KGraphic.h"

#include <GL/gl.h>
#include <algorithm>

// Fills in what the four picture operations share. loadSerial rises with each successful load, so
// it tells apart two pictures loaded in turn into the same object, which the object's address
// alone could not.
KDrawCommand KGraphic::PictureCommand(uint32_t op, bool flipX, bool flipY) {
    KDrawCommand command;
    command.op = op;
    command.picture = loadSerial;
    // The source factor takes the high 16 bits and the destination the low 16: GL_SRC_ALPHA
    // (0x0302) with GL_ONE_MINUS_SRC_ALPHA (0x0303) gives 0x03020303. Execute does not read this
    // back; the draw methods take the factors from the object, which holds because SetBlendMode
    // draws what was kept back before it changes them.
    command.blend = uint32_t(blendSource) << 16 | blendDestination;
    command.flags = (flipX ? KDrawCommand::kFlipX : 0) | (flipY ? KDrawCommand::kFlipY : 0);
    // A plain pointer that owns nothing. It stays usable until the replay because FreePicture,
    // which the destructor also calls, draws the kept-back commands before it deletes the texture.
    command.graphic = this;
    return command;
}

void KGraphic::Blit(float sx1, float sy1, float sx2, float sy2, int16_t x, int16_t y, bool flipX,
                    bool flipY) {
    // The width is above 0 only between a successful LoadPicture and FreePicture, so it doubles as
    // the sign that there is a texture to draw.
    if (width <= 0) {
        return;
    }
    KDrawCommand command = PictureCommand(KDrawCommand::kBlit, flipX, flipY);
    SetValues(command, {sx1, sy1, sx2, sy2, float(x), float(y)});
    // True means the command is stored and may be drawn later by Execute, or not at all. False
    // means everything kept back before it has now been drawn, so drawing here keeps the order of
    // the calls.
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
    // These calls return before a command is made, so they do not count when frames are compared.
    // A negative zoom passes and shows the picture turned half round.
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
    // The parameter hides the member of the same name, hence the this.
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
    // The colour waits its turn like a drawing: set at once, it would change the clear of a world
    // view that is still kept back.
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

// Blits without an alpha of their own are drawn with whatever colour is current, so a change of
// colour must keep its place among them.
void KGraphic::SetDrawColor(float r, float g, float b, float a) {
    KDrawCommand command;
    command.op = KDrawCommand::kDrawColor;
    SetValues(command, {r, g, b, a});
    if (!KeepBack(command)) {
        glColor4f(r, g, b, a);
    }
}

// Copies without checking the length, so the array must hold the longest list, the nine values of
// BlitAlphaRectFx. Execute reads them back by position: a change of order in a caller needs the
// same change there.
void KGraphic::SetValues(KDrawCommand& command, std::initializer_list<float> values) {
    std::copy(values.begin(), values.end(), command.values);
}

// Replays one stored command for DrawKeptBack. It calls the Draw methods directly, since the
// public operations would record the command a second time.
void KGraphic::Execute(const KDrawCommand& c) {
    const float* v = c.values;
    const bool flipX = (c.flags & KDrawCommand::kFlipX) != 0;
    const bool flipY = (c.flags & KDrawCommand::kFlipY) != 0;
    // The positions began as int16_t, and a float holds every integer of that range exactly, so
    // the way there and back loses nothing.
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
