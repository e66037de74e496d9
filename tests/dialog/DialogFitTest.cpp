// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every text of the start-up dialog fits in every language: each control is measured on the
// real toolkit with the dialog's own font, under the Xvfb that run_under_xvfb.sh starts. The
// dialog's layout is fixed, so a control whose text needs more room than its place grows
// from its corner: it must then neither run over another control nor out of the dialog,
// where the text would be cut.
#include "platform/DialogBox.h"
#include "platform/GtkStart.h"
#include "platform/Translation.h"
#include "resources/DialogIntro.h"
#include "tests/support/LanguageScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

struct KMeasuredDialog {
    const KDialogTemplate* dialogTemplate = nullptr;
    std::vector<std::string> misfits;
};
KMeasuredDialog g_measured;

std::string Describe(const KDialogControl& c) {
    return c.text[0] != '\0' ? "\"" + std::string(Translate(c.text)) + "\""
                             : "control " + std::to_string(c.id);
}

std::string Pixels(const KDialogRect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

bool Overlap(const KDialogRect& a, const KDialogRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Where each control really lies: its place, grown to what its text needs.
std::vector<KDialogRect> MeasureExtents(KDialogWindow* dialog, const KDialogTemplate& t) {
    std::vector<KDialogRect> extents;
    for (int i = 0; i < t.controlCount; ++i) {
        const KDialogControl& c = t.controls[i];
        KDialogRect r{c.x, c.y, c.x + c.width, c.y + c.height};
        MapDialogRect(dialog, r);
        const KControlFit fit = MeasureControl(dialog, i);
        // The picture control takes its picture's own size, whatever its place.
        const bool picture = c.kind == KControlKind::Picture;
        r.right = r.left + (picture ? fit.neededWidth : std::max(fit.placeWidth, fit.neededWidth));
        r.bottom =
            r.top + (picture ? fit.neededHeight : std::max(fit.placeHeight, fit.neededHeight));
        extents.push_back(r);
    }
    return extents;
}

bool MeasureEveryControl(KDialogWindow* dialog, KDialogEvent event, int16_t) {
    if (event != KDialogEvent::Init) {
        return true;
    }
    const KDialogTemplate& t = *g_measured.dialogTemplate;
    // The client area, sized as the start-up dialog sizes itself: the width and the height
    // with a caption, in dialog units, less the caption's pixels, which the window manager
    // draws.
    KDialogRect client{0, 0, t.width, t.height + GetCaptionHeight()};
    MapDialogRect(dialog, client);
    client.bottom -= GetCaptionHeight();
    const std::vector<KDialogRect> extents = MeasureExtents(dialog, t);
    for (size_t i = 0; i < extents.size(); ++i) {
        const KDialogRect& r = extents[i];
        if (r.left < client.left || r.top < client.top || r.right > client.right ||
            r.bottom > client.bottom) {
            g_measured.misfits.push_back(Describe(t.controls[i]) + " at " + Pixels(r) +
                                         " is cut by the dialog's edge at " + Pixels(client));
        }
        for (size_t j = i + 1; j < extents.size(); ++j) {
            if (Overlap(r, extents[j])) {
                g_measured.misfits.push_back(Describe(t.controls[i]) + " at " + Pixels(r) +
                                             " runs over " + Describe(t.controls[j]) + " at " +
                                             Pixels(extents[j]));
            }
        }
    }
    EndDialog(dialog, 1);
    return true;
}

std::vector<std::string> Misfits(const KDialogTemplate& t) {
    g_measured = {&t, {}};
    const int result = DialogBoxFromTemplate(t, MeasureEveryControl);
    EXPECT_EQ(result, 1) << "the dialog could not be made";
    std::vector<std::string> misfits = std::move(g_measured.misfits);
    g_measured = {};
    return misfits;
}

// The start-up dialog with the size it gives itself: 230 by 120 dialog units and a caption.
KDialogTemplate StartupDialogArea() {
    KDialogTemplate t = GetDialogIntroTemplate();
    t.width = 230;
    t.height = 120;
    return t;
}

// Each case sees the texts of one language, as LANGUAGE gives them to the game.
class DialogFitTest : public testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(StartGtk()) << "no display: run under tests/dialog/run_under_xvfb.sh";
        language = std::make_unique<KLanguageScope>(GetParam().c_str());
        ASSERT_TRUE(language->Ready()) << "the C.UTF-8 locale is missing";
    }
    void TearDown() override { language.reset(); }

  private:
    std::unique_ptr<KLanguageScope> language;
};

using DialogFitCheck = DialogFitTest;

} // namespace

TEST_P(DialogFitTest, EveryTextStaysInsideItsDialogAndOffItsNeighbours) {
    if (GetParam() != "en") {
        ASSERT_EQ(TranslationLanguage(), GetParam())
            << "the catalog of " << GetParam() << " was not found in locale/ beside the test";
    }
    for (const std::string& misfit : Misfits(StartupDialogArea())) {
        ADD_FAILURE() << GetParam() << ": " << misfit;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, DialogFitTest, testing::ValuesIn(TestLanguages()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// The measure itself: a text too long for its place runs over the button beside it and out
// of a narrow dialog, and both are told.
TEST_P(DialogFitCheck, ALongTextBesideAButtonIsFound) {
    const KDialogControl controls[] = {
        {1, KControlKind::AutoCheckBox, 5, 5, 40, 15, "A check box with far too long a text", true},
        {2, KControlKind::PushButton, 50, 5, 40, 16, "Ok", true},
    };
    KDialogTemplate t = StartupDialogArea();
    t.controls = controls;
    t.controlCount = 2;
    t.width = 100;
    t.height = 40;
    const std::vector<std::string> misfits = Misfits(t);
    ASSERT_EQ(misfits.size(), 2u) << "found: " << testing::PrintToString(misfits);
    EXPECT_NE(misfits[0].find("is cut by the dialog's edge"), std::string::npos) << misfits[0];
    EXPECT_NE(misfits[1].find("runs over \"Ok\""), std::string::npos) << misfits[1];
}

INSTANTIATE_TEST_SUITE_P(English, DialogFitCheck, testing::Values("en"));
