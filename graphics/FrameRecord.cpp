// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The frame's drawing, kept to be compared with the last frame shown. On a software renderer
// a frame costs its every pixel, whatever changed; a frame whose commands are those of the
// frame on the screen would draw the same picture again, so its drawing is kept back, command
// by command, as long as each equals the one at its place in the last frame. At the first
// that differs, what was kept back is drawn and the rest of the frame is drawn as it comes,
// as it always was; a frame that ends equal is not drawn at all. Normal play, whose background
// turns in the first command, thus draws as before.
#include "graphics/DrawCommand.h"
#include "graphics/KGraphic.h"

#include <vector>

namespace {

// A frame of the game draws fewer than 200 commands. A caller that never ends its frames (a
// test, a page drawn once) stops being compared past this many, and keeps this much memory.
constexpr size_t kMaxCommands = 4096;

struct KFrameRecord {
    // The commands of the frame on the screen; `shownKnown` false when its picture is not
    // theirs (none shown yet, or a frame too long to keep).
    std::vector<KDrawCommand> shown;
    bool shownKnown = false;
    // This frame's commands so far, and whether all of them are there.
    std::vector<KDrawCommand> current;
    bool complete = true;
    // How many of them are kept back, not drawn yet; `drawing`: the frame is drawn as it
    // comes from now on.
    size_t keptBack = 0;
    bool drawing = false;
};
KFrameRecord g_record;

} // namespace

bool KGraphic::KeepBack(const KDrawCommand& command) {
    KFrameRecord& r = g_record;
    const size_t place = r.current.size();
    if (place < kMaxCommands) {
        r.current.push_back(command);
    } else {
        r.complete = false;
    }
    if (r.drawing) {
        return false;
    }
    if (r.shownKnown && r.complete && place < r.shown.size() &&
        IsSameDrawing(r.shown[place], command)) {
        ++r.keptBack;
        return true;
    }
    DrawKeptBack();
    return false;
}

void KGraphic::DrawKeptBack() {
    KFrameRecord& r = g_record;
    if (r.drawing) {
        return;
    }
    r.drawing = true;
    for (size_t i = 0; i < r.keptBack; ++i) {
        Execute(r.current[i]);
    }
    r.keptBack = 0;
}

bool KGraphic::FinishFrame(bool mustShow) {
    KFrameRecord& r = g_record;
    const bool show =
        mustShow || r.drawing || !r.shownKnown || !r.complete || r.current.size() != r.shown.size();
    if (show) {
        DrawKeptBack();
    }
    r.shown.swap(r.current);
    r.shownKnown = r.complete;
    r.current.clear();
    r.complete = true;
    r.keptBack = 0;
    r.drawing = false;
    return show;
}

void KGraphic::ForgetShownFrame() {
    DrawKeptBack();
    KFrameRecord& r = g_record;
    r.shown.clear();
    r.shownKnown = false;
    r.current.clear();
    r.complete = true;
    r.drawing = false;
}
