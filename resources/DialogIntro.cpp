// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/DialogIntro.h"

#include "platform/Translation.h"
#include "resources/ResourcePicture.h"

namespace {

// Positions and sizes in dialog units, in the template's order, which is also the tab order.
const KDialogControl g_dialogIntroControls[] = {
    {-1, KControlKind::Picture, 5, 10, 160, 120, "", false},
    {-1, KControlKind::Text, 5, 86, 100, 15, PIKABO_PUBLISHER_SITE, false},
    {kIdNoMusic, KControlKind::AutoCheckBox, 110, 84, 50, 15, TranslatableText("No Music"), true},
    {kIdOk, KControlKind::DefaultPushButton, 170, 105, 50, 16, TranslatableText("Ok"), true},
    {kIdQuit, KControlKind::PushButton, 110, 105, 50, 16, TranslatableText("Quit"), true},
    // Drawn with the default-button style, but Return still presses "Ok", the first one.
    {kIdHelp, KControlKind::DefaultPushButton, 5, 105, 50, 16, TranslatableText("Help"), true},
};

} // namespace

const KDialogTemplate& GetDialogIntroTemplate() {
    static KDialogTemplate dialogIntro = [] {
        KDialogTemplate t{};
        t.title = TranslatableText("Welcome to Pikabo !");
        t.fontName = "MS Sans Serif";
        t.fontPoints = 8;
        t.width = 250;
        t.height = 150;
        t.controls = g_dialogIntroControls;
        t.controlCount =
            static_cast<int>(sizeof g_dialogIntroControls / sizeof g_dialogIntroControls[0]);
        const KResourcePicture& bitmap = GetDialogBitmap();
        t.picture = {bitmap.width, bitmap.height,
                     bitmap.rgba.empty() ? nullptr : bitmap.rgba.data()};
        return t;
    }();
    return dialogIntro;
}

const char* GetPublisherSite() {
    return PIKABO_PUBLISHER_SITE;
}
