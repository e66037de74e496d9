// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where each frame is drawn. A window that shows the game's frame at its own size gets the
// frame drawn straight into it. A larger one (a desktop full screen on any modern monitor)
// gets it drawn into an off-screen target of the frame's own size, scaled onto the window
// in one pass when the frame is shown: every picture is then drawn at 640x480, not at the
// screen's size, which a software renderer could not keep up with.
#pragma once

#include "platform/FrameFit.h"

// True when a window's drawable area of this size shows the frame enlarged.
bool WantsFrameTarget(int drawableWidth, int drawableHeight, int frameWidth, int frameHeight);

// Sets the drawing up for a drawable area of this size: into the target where one is
// wanted and the driver can make it (OpenGL 3.0, GL_ARB_framebuffer_object or
// GL_EXT_framebuffer_object), otherwise straight into the frame's place in the window. Needs
// the window's context current.
void SetUpFrameTarget(int drawableWidth, int drawableHeight, int frameWidth, int frameHeight);
// True while frames are drawn into the target.
bool IsDrawingIntoFrameTarget();
// Draws the target's frame scaled into its place in the window's back buffer, with black
// bars around it, and leaves the window's own framebuffer bound for the swap. Does nothing
// while frames are drawn straight into the window.
void PresentFrameTarget();
// After the swap: the next frame is drawn into the target again.
void ResumeFrameTarget();
// Deletes the target; called while its context is still current, before the context goes.
void ReleaseFrameTarget();

// Clears the drawable area outside the frame's place to black.
void ClearFrameBars(int drawableWidth, int drawableHeight, const KFrameFit& fit);
