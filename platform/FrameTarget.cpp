// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/FrameTarget.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstdlib>

namespace {

// The framebuffer calls have one meaning under three names: plain in OpenGL 3.0 and in
// GL_ARB_framebuffer_object, with the suffix EXT in GL_EXT_framebuffer_object.
struct KFramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
};

struct KFrameTarget {
    // The context the target's objects live in; null when there is no target.
    SDL_GLContext context = nullptr;
    // Looked up for the context above, so they are called only while that context is set.
    KFramebufferCalls calls;
    GLuint framebuffer = 0;
    GLuint texture = 0;
    // The texture may be larger than the frame when its sides are rounded up to powers of two.
    int textureWidth = 0;
    int textureHeight = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    // Kept from the last SetUpFrameTarget, so PresentFrameTarget knows where the frame goes.
    int drawableWidth = 0;
    int drawableHeight = 0;
    KFrameFit fit{};
};
KFrameTarget g_target;

int GlMajorVersion() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // atoi stops at the first character that is not part of the number, so "2.1" gives 2. A null
    // string gives 0, which leaves the decision to the extension checks.
    return version != nullptr ? std::atoi(version) : 0;
}

template <typename Call> bool Look(Call* call, const char* name, const char* suffix) {
    char full[64];
    SDL_snprintf(full, sizeof full, "%s%s", name, suffix);
    *call = reinterpret_cast<Call>(SDL_GL_GetProcAddress(full));
    return *call != nullptr;
}

bool LookUpFramebufferCalls(KFramebufferCalls* calls) {
    const char* suffix = nullptr;
    // Support is checked before any lookup, because on some systems the lookup returns a non-null
    // pointer even for a function the driver lacks.
    if (GlMajorVersion() >= 3 || SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object")) {
        suffix = "";
    } else if (SDL_GL_ExtensionSupported("GL_EXT_framebuffer_object")) {
        suffix = "EXT";
    } else {
        return false;
    }
    return Look(&calls->genFramebuffers, "glGenFramebuffers", suffix) &&
           Look(&calls->deleteFramebuffers, "glDeleteFramebuffers", suffix) &&
           Look(&calls->bindFramebuffer, "glBindFramebuffer", suffix) &&
           Look(&calls->framebufferTexture2D, "glFramebufferTexture2D", suffix) &&
           Look(&calls->checkFramebufferStatus, "glCheckFramebufferStatus", suffix);
}

// Drivers before OpenGL 2.0 may take only power-of-two textures; the frame then fills the
// texture's bottom-left corner.
int TextureSide(int side) {
    if (GlMajorVersion() >= 2 || SDL_GL_ExtensionSupported("GL_ARB_texture_non_power_of_two")) {
        return side;
    }
    // Doubles until the side fits: 640 becomes 1024 and 480 becomes 512, while a side that is a
    // power of two already stays as it is.
    int n = 1;
    while (n < side) {
        n *= 2;
    }
    return n;
}

void DeleteTargetObjects() {
    // Object names mean something only in the context that made them. With another context
    // current, the same numbers could belong to other objects, so they are merely forgotten.
    if (g_target.context != nullptr && SDL_GL_GetCurrentContext() == g_target.context) {
        g_target.calls.bindFramebuffer(GL_FRAMEBUFFER, 0);
        g_target.calls.deleteFramebuffers(1, &g_target.framebuffer);
        glDeleteTextures(1, &g_target.texture);
    }
    g_target.context = nullptr;
    g_target.framebuffer = 0;
    g_target.texture = 0;
}

// A frame-sized texture to draw into, with its framebuffer; false when the driver has none.
bool MakeTarget(int frameWidth, int frameHeight) {
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    // A changed window size alone lands here: the texture has the frame's size, not the window's,
    // so the target and its picture are kept.
    if (g_target.context == context && g_target.frameWidth == frameWidth &&
        g_target.frameHeight == frameHeight) {
        return true;
    }
    DeleteTargetObjects();
    // Filled locally first, since a failed lookup can leave it with only some of the pointers set.
    KFramebufferCalls calls;
    if (context == nullptr || !LookUpFramebufferCalls(&calls)) {
        return false;
    }
    const int texW = TextureSide(frameWidth);
    const int texH = TextureSide(frameHeight);
    GLuint texture = 0;
    // The pictures' texture binding is the game's own; it comes back as it was.
    glPushAttrib(GL_TEXTURE_BIT);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Null data only reserves the storage; its contents are undefined until the clear at the end.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, texW, texH, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter needs mipmaps, and without them the texture would be
    // incomplete. Linear filtering also smooths the enlarged frame.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Without clamping, linear filtering at the frame's edge could blend in pixels from the
    // opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPopAttrib();
    GLuint framebuffer = 0;
    calls.genFramebuffers(1, &framebuffer);
    calls.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    calls.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = calls.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Unbound before the result is looked at, so a failure leaves drawing directed at the window's
    // own buffer.
    calls.bindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        calls.deleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        return false;
    }
    // Recorded only once the framebuffer is complete; from here on IsDrawingIntoFrameTarget is
    // true, which ResumeFrameTarget below needs to do anything.
    g_target.context = context;
    g_target.calls = calls;
    g_target.framebuffer = framebuffer;
    g_target.texture = texture;
    g_target.textureWidth = texW;
    g_target.textureHeight = texH;
    g_target.frameWidth = frameWidth;
    g_target.frameHeight = frameHeight;
    // A new target starts black, as a new window does.
    ResumeFrameTarget();
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
    return true;
}

// The frame's place in the drawable, in OpenGL's bottom-left window coordinates.
void SetViewportToFit(int drawableHeight, const KFrameFit& fit) {
    // The fit counts y from the top, OpenGL from the bottom: in a drawable 1001 high, a fit at y
    // 125 and 750 high starts at 1001 - 125 - 750 = 126.
    glViewport(fit.x, drawableHeight - fit.y - fit.height, fit.width, fit.height);
}

void DrawScaledFrame() {
    // The share of the texture the frame fills: 640 of 1024 gives 0.625, and 480 of 512 gives
    // 0.9375.
    const float s = float(g_target.frameWidth) / float(g_target.textureWidth);
    const float t = float(g_target.frameHeight) / float(g_target.textureHeight);
    glMatrixMode(GL_PROJECTION);
    // The caller's glPushAttrib saves the matrix mode but not the matrices, so they are pushed
    // here. With both set to identity, the corners from -1 to 1 fill exactly the viewport.
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_BLEND);
    // An enabled rectangle texture takes precedence over a 2D one, so it would be drawn instead of
    // the frame.
    glDisable(GL_TEXTURE_RECTANGLE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, g_target.texture);
    // Takes the texture's colour alone; the current colour a scene left would otherwise tint the
    // frame.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(-1, -1);
    glTexCoord2f(s, 0);
    glVertex2i(1, -1);
    glTexCoord2f(s, t);
    glVertex2i(1, 1);
    glTexCoord2f(0, t);
    glVertex2i(-1, 1);
    glEnd();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

} // namespace

// True only when the frame is enlarged. At its own size or smaller it is drawn straight into the
// window: 640x480 in 1920x1080 wants a target, in 640x480 it does not.
bool WantsFrameTarget(int drawableWidth, int drawableHeight, int frameWidth, int frameHeight) {
    const KFrameFit fit = FitFrame(drawableWidth, drawableHeight, frameWidth, frameHeight);
    return fit.width > frameWidth || fit.height > frameHeight;
}

void SetUpFrameTarget(int drawableWidth, int drawableHeight, int frameWidth, int frameHeight) {
    g_target.drawableWidth = drawableWidth;
    g_target.drawableHeight = drawableHeight;
    g_target.fit = FitFrame(drawableWidth, drawableHeight, frameWidth, frameHeight);
    if (WantsFrameTarget(drawableWidth, drawableHeight, frameWidth, frameHeight) &&
        MakeTarget(frameWidth, frameHeight)) {
        ResumeFrameTarget();
        return;
    }
    // Reached when no enlarging is needed or the driver offers no target. Scenes then draw into
    // the window's buffer, and the viewport does the scaling.
    ReleaseFrameTarget();
    SetViewportToFit(drawableHeight, g_target.fit);
}

bool IsDrawingIntoFrameTarget() {
    return g_target.context != nullptr;
}

// Leaves the window's buffer bound, ready for the swap. ResumeFrameTarget must follow before the
// next frame is drawn, or that frame would bypass the texture.
void PresentFrameTarget() {
    if (!IsDrawingIntoFrameTarget()) {
        return;
    }
    // Whatever state the scenes left stays theirs.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_VIEWPORT_BIT |
                 GL_SCISSOR_BIT | GL_TRANSFORM_BIT);
    // The framebuffer binding is not among the attributes pushed above, so glPopAttrib does not
    // bring the target back.
    g_target.calls.bindFramebuffer(GL_FRAMEBUFFER, 0);
    // The bars are cleared with the rest: a software renderer clears a whole buffer faster
    // than two strips of it, which it paints like any drawing.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SetViewportToFit(g_target.drawableHeight, g_target.fit);
    DrawScaledFrame();
    glPopAttrib();
}

void ResumeFrameTarget() {
    if (!IsDrawingIntoFrameTarget()) {
        return;
    }
    // Scenes draw at the frame's own size here; enlarging waits until PresentFrameTarget.
    g_target.calls.bindFramebuffer(GL_FRAMEBUFFER, g_target.framebuffer);
    glViewport(0, 0, g_target.frameWidth, g_target.frameHeight);
}

void ReleaseFrameTarget() {
    DeleteTargetObjects();
    // With no context current, MakeTarget would compare null with null, and a leftover size could
    // then pass for a ready target.
    g_target.frameWidth = 0;
    g_target.frameHeight = 0;
}

// Leaves the scissor test off and the scissor box changed; only the clear colour is put back.
void ClearFrameBars(int drawableWidth, int drawableHeight, const KFrameFit& fit) {
    if (fit.width >= drawableWidth && fit.height >= drawableHeight) {
        return;
    }
    GLfloat saved[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, saved);
    glClearColor(0, 0, 0, 1);
    // glClear ignores the viewport but obeys the scissor box, which confines each clear to one
    // bar.
    glEnable(GL_SCISSOR_TEST);
    if (fit.width < drawableWidth) {
        glScissor(0, 0, fit.x, drawableHeight);
        glClear(GL_COLOR_BUFFER_BIT);
        // For a 1440 wide fit at x 240 in a 1920 wide drawable, the right bar starts at 1680 and
        // is 240 wide.
        glScissor(fit.x + fit.width, 0, drawableWidth - fit.x - fit.width, drawableHeight);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (fit.height < drawableHeight) {
        glScissor(0, 0, drawableWidth, fit.y);
        glClear(GL_COLOR_BUFFER_BIT);
        glScissor(0, fit.y + fit.height, drawableWidth, drawableHeight - fit.y - fit.height);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    glClearColor(saved[0], saved[1], saved[2], saved[3]);
}
