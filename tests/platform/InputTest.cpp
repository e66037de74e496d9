// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Input.h"
#include "platform/FrameFit.h"
#include "platform/InputEvents.h"
#include "platform/KeyMap.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::set<int> Scancodes(uint8_t index) {
    int codes[2] = {};
    const int count = KeyScancodes(index, codes);
    return std::set<int>(codes, codes + count);
}

TEST(KeyTable, IndicesAndVirtualKeys) {
    for (int i = 0; i < kKeyCount; ++i) {
        EXPECT_EQ(g_keyTable[i].index, i);
    }
    struct Case {
        int index;
        uint16_t virtualKey;
    };
    const Case cases[] = {{0, 0x25},  {1, 0x26},  {2, 0x28},  {3, 0x27},  {4, 0x20},  {5, 0xA0},
                          {6, 0xA1},  {7, 0x0D},  {8, 0xA3},  {9, 0xA2},  {10, 0x70}, {13, 0x73},
                          {21, 0x7B}, {22, 0x08}, {23, 0x09}, {24, 0x1B}, {25, 0x41}, {50, 0x5A},
                          {51, 0x30}, {60, 0x39}, {61, 0x60}, {70, 0x69}, {71, 0x6A}, {72, 0x6B},
                          {73, 0x6D}, {74, 0x6E}, {75, 0x6F}, {76, 0x0C}, {77, 0x12}, {78, 0x5B},
                          {79, 0x5C}, {80, 0x90}, {81, 0x91}, {82, 0xBA}, {88, 0xC0}, {89, 0xDB},
                          {92, 0xDE}};
    for (const Case& c : cases) {
        EXPECT_EQ(g_keyTable[c.index].virtualKey, c.virtualKey) << "index " << c.index;
    }
}

TEST(KeyTable, EveryKeyHasItsScancodes) {
    for (int i = 0; i < kKeyCount; ++i) {
        EXPECT_FALSE(Scancodes(static_cast<uint8_t>(i)).empty()) << "index " << i;
    }
    struct Case {
        uint8_t index;
        std::set<int> scancodes;
    };
    const Case cases[] = {
        {kKeyLeft, {SDL_SCANCODE_LEFT}},
        {kKeyUp, {SDL_SCANCODE_UP}},
        {kKeyDown, {SDL_SCANCODE_DOWN}},
        {kKeyRight, {SDL_SCANCODE_RIGHT}},
        {kKeyF4, {SDL_SCANCODE_F4}},
        {kKeyEscape, {SDL_SCANCODE_ESCAPE}},
        {5, {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT}},
        {6, {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT}},
        {8, {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL}},
        {9, {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL}},
        {51, {SDL_SCANCODE_0}},
        {52, {SDL_SCANCODE_1}},
        {61, {SDL_SCANCODE_KP_0}},
        {70, {SDL_SCANCODE_KP_9}},
        {92, {SDL_SCANCODE_APOSTROPHE}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Scancodes(c.index), c.scancodes) << "index " << int(c.index);
    }
    EXPECT_TRUE(Scancodes(kKeyCount).empty());
}

TEST(KeyTable, NoTwoKeysShareAScancodeExceptTwins) {
    for (int a = 0; a < kKeyCount; ++a) {
        for (int b = a + 1; b < kKeyCount; ++b) {
            const bool twins = (a == 5 && b == 6) || (a == 8 && b == 9);
            std::set<int> both = Scancodes(static_cast<uint8_t>(a));
            const std::set<int> other = Scancodes(static_cast<uint8_t>(b));
            const size_t separate = both.size() + other.size();
            both.insert(other.begin(), other.end());
            EXPECT_EQ(both.size() < separate, twins) << a << " and " << b;
        }
    }
}

class ScriptedInput : public ::testing::Test {
  protected:
    void SetUp() override { SetScriptedInput(&snapshot); }
    void TearDown() override { SetScriptedInput(nullptr); }
    KInputSnapshot snapshot;
};

TEST_F(ScriptedInput, ReplacesTheDevicesAndTwinsAnswerAlike) {
    snapshot.mouseX = -5;
    snapshot.mouseY = 479;
    snapshot.buttonDown = true;
    snapshot.keys[6] = true;
    EXPECT_EQ(GetMouseX(), -5);
    EXPECT_EQ(GetMouseY(), 479);
    EXPECT_TRUE(IsMouseButtonDown());
    EXPECT_TRUE(IsKeyDown(5));
    EXPECT_TRUE(IsKeyDown(6));
    EXPECT_FALSE(IsKeyDown(kKeyEscape));
    snapshot.keys[6] = false;
    snapshot.keys[kKeyEscape] = true;
    EXPECT_FALSE(IsKeyDown(5));
    EXPECT_TRUE(IsKeyDown(kKeyEscape));
}

// What the window system reports between two frames, as one letter each: 'D' and 'U' the
// left button down and up, 'R' the right button down, 'E' and 'e' Escape down and up, 'r'
// Escape repeated by the keyboard, '|' the start of a new frame.
void Feed(const std::string& script) {
    for (char c : script) {
        SDL_Event event{};
        switch (c) {
        case 'D':
        case 'U':
        case 'R':
            event.type = c == 'U' ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
            event.button.button = c == 'R' ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
            NoteInputEvent(event);
            break;
        case 'E':
        case 'e':
        case 'r':
            event.type = c == 'e' ? SDL_KEYUP : SDL_KEYDOWN;
            event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            event.key.repeat = c == 'r' ? 1 : 0;
            NoteInputEvent(event);
            break;
        case '|':
            BeginInputFrame();
            break;
        }
    }
}

// The live devices are all up here (no video system runs), so whatever reads as down comes
// from the events alone.
class PressLatch : public ::testing::Test {
  protected:
    void SetUp() override { InitInput(nullptr); }
    void TearDown() override { InitInput(nullptr); }
};

// Each case feeds what arrives in turn; after each part the button and Escape are read, as
// the scene of the frame that part ends with would read them.
TEST_F(PressLatch, TapsBetweenFramesReadAsDownForOneFrame) {
    struct Case {
        const char* name;
        std::vector<std::string> parts;
        std::string button; // per part: 'x' down, '.' up
        std::string escape;
    };
    const Case cases[] = {
        {"tap inside one frame", {"DU|", "|", "|"}, "x..", "..."},
        {"seen at once by a wait for a click", {"DU", "|", "|"}, "xx.", "..."},
        {"two taps in one frame count as one", {"DUDU|", "|"}, "x.", ".."},
        {"taps in following frames", {"DU|", "DU|", "|"}, "xx.", "..."},
        {"the right button is never read", {"RU|", "|"}, "..", ".."},
        {"quick Escape", {"Ee|", "|"}, "..", "x."},
        {"a key's repeats are no new press", {"r|", "|"}, "..", ".."},
        {"nothing", {"|", "|"}, "..", ".."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitInput(nullptr);
        std::string button;
        std::string escape;
        for (const std::string& part : c.parts) {
            Feed(part);
            button += IsMouseButtonDown() ? 'x' : '.';
            escape += IsKeyDown(kKeyEscape) ? 'x' : '.';
        }
        EXPECT_EQ(button, c.button);
        EXPECT_EQ(escape, c.escape);
    }
}

TEST_F(PressLatch, PressThatChangedTheSceneIsHeldBackUntilReleased) {
    KInputSnapshot snapshot;
    SetScriptedInput(&snapshot);
    snapshot.buttonDown = true;
    IgnorePressUntilReleased();
    EXPECT_FALSE(IsMouseButtonDown()) << "the held press";
    EXPECT_FALSE(IsMouseButtonDown()) << "read twice in a frame";
    snapshot.buttonDown = false;
    EXPECT_FALSE(IsMouseButtonDown());
    snapshot.buttonDown = true;
    EXPECT_TRUE(IsMouseButtonDown()) << "a new press after the release";
    // A button already up when the scene changes is not held back.
    snapshot.buttonDown = false;
    IgnorePressUntilReleased();
    snapshot.buttonDown = true;
    EXPECT_TRUE(IsMouseButtonDown());
    SetScriptedInput(nullptr);
}

TEST_F(PressLatch, TapThatChangedTheSceneDoesNotReachTheNextOne) {
    struct Case {
        const char* name;
        const char* before; // events up to the scene change
        const char* after;  // events after it, up to the first frame of the new scene
        bool down;
    };
    const Case cases[] = {
        {"tap seen by the old scene", "DU|", "", false},
        {"its release comes later", "D|", "U", false},
        {"released and pressed again", "D|", "UD", true},
        {"a new tap", "DU|", "DU", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitInput(nullptr);
        Feed(c.before);
        ASSERT_TRUE(IsMouseButtonDown());
        IgnorePressUntilReleased();
        Feed(c.after);
        Feed("|");
        EXPECT_EQ(IsMouseButtonDown(), c.down);
    }
}

TEST(FrameFitting, ScalesCentresAndMapsBack) {
    struct Case {
        int outerWidth, outerHeight;
        KFrameFit expected;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},       // the game's own mode
        {1920, 1080, {240, 0, 1440, 1080}}, // wide screen: bars left and right
        {1280, 1024, {0, 32, 1280, 960}},   // tall screen: bars above and below
        {800, 600, {0, 0, 800, 600}},       {0, 0, {0, 0, 640, 480}},
    };
    for (const Case& c : cases) {
        const KFrameFit fit = FitFrame(c.outerWidth, c.outerHeight, 640, 480);
        EXPECT_EQ(fit.x, c.expected.x) << c.outerWidth << "x" << c.outerHeight;
        EXPECT_EQ(fit.y, c.expected.y) << c.outerWidth << "x" << c.outerHeight;
        EXPECT_EQ(fit.width, c.expected.width) << c.outerWidth << "x" << c.outerHeight;
        EXPECT_EQ(fit.height, c.expected.height) << c.outerWidth << "x" << c.outerHeight;
    }
    // On 1920x1080 the frame spans x 240 to 1679: its edges map to game pixels 0 and 639, and
    // the bar to its left gives negative values.
    EXPECT_EQ(ToFramePixel(240, 240, 1440, 640), 0);
    EXPECT_EQ(ToFramePixel(1679, 240, 1440, 640), 639);
    EXPECT_EQ(ToFramePixel(960, 240, 1440, 640), 320);
    EXPECT_LT(ToFramePixel(239, 240, 1440, 640), 0);
    EXPECT_EQ(ToFramePixel(-7, 0, 640, 640), -7);
}

} // namespace
