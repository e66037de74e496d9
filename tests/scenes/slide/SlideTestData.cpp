// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/scenes/slide/SlideTestData.h"

#include <string>

namespace {

// Fills the slide tests' data folder with solid pictures, and links the real sounds only when
// asked. This one table colours the animal pictures and answers the colour lookup, so the two
// agree.
const unsigned kAnimalColours[5] = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00, 0xff00ff};

} // namespace

// The index is not checked: animal must be 0 to 4.
unsigned TestAnimalColour(int animal) {
    return kAnimalColours[animal];
}

KSlideTestData::KSlideTestData() {
    WriteSolidPicture("data\\gfx\\sliceg\\backslice.tga", 64, 64, kTestBackgroundColour);
    // Panel, pointer arrow: fully transparent, so they never hide what the tests look at.
    WriteSolidPicture("data\\gfx\\sliceg\\slicemenu.tga", 8, 8, 0, 0);
    WriteSolidPicture("data\\gfx\\musicgame\\musicfleche.tga", 8, 8, 0, 0);
    WriteSolidPicture("data\\gfx\\sliceg\\arrow.tga", 16, 16, 0xffffff);
    // The order matters, as an animal's place here is its colour index: "oisi" is 2, so its
    // picture is 0x0000ff.
    const char* const animals[5] = {"abeille", "poule", "oisi", "hippo", "canard"};
    for (int i = 0; i < 5; ++i) {
        const std::string path = std::string("data\\gfx\\sliceg\\") + animals[i] + ".tga";
        WriteSolidPicture(path.c_str(), kTestAnimalWidth, kTestAnimalHeight, kAnimalColours[i]);
    }
}

bool KSlideTestData::LinkRealSounds() {
    bool complete = true;
    for (const char* sound : {"data\\audio\\slide.ogg", "data\\audio\\bonslide.ogg",
                              "data\\audio\\beepslide.ogg", "data\\audio\\ingame01.ogg"}) {
        // The link call stands before && so that a missing file does not stop the later ones from
        // being linked.
        complete = LinkRealFile(sound) && complete;
    }
    return complete;
}
