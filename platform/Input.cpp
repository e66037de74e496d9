// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Input.h"

#include "platform/FrameFit.h"
#include "platform/InputEvents.h"
#include "platform/KeyMap.h"
#include "platform/WindowState.h"

#include <SDL.h>

#include <cstring>

// Answers the game's polls for the pointer, the left button and the keys, from SDL's live state or
// from a scripted snapshot set in its place. A key index selects a virtual-key code in g_keyTable,
// which in turn gives one or two SDL scancodes. NoteInputEvent records presses in g_pressLatch as
// they arrive, BeginInputFrame ages them once per frame, and the button and key queries combine
// them with the live state. InitInput must supply the window before positions are scaled to frame
// pixels; without one they stay desktop coordinates.
const KKeyEntry g_keyTable[kKeyCount] = {
    {0, 0x25},  {1, 0x26},  {2, 0x28},  {3, 0x27},  {4, 0x20},  {5, 0xA0},  {6, 0xA1},  {7, 0x0D},
    {8, 0xA3},  {9, 0xA2},  {10, 0x70}, {11, 0x71}, {12, 0x72}, {13, 0x73}, {14, 0x74}, {15, 0x75},
    {16, 0x76}, {17, 0x77}, {18, 0x78}, {19, 0x79}, {20, 0x7A}, {21, 0x7B}, {22, 0x08}, {23, 0x09},
    {24, 0x1B}, {25, 0x41}, {26, 0x42}, {27, 0x43}, {28, 0x44}, {29, 0x45}, {30, 0x46}, {31, 0x47},
    {32, 0x48}, {33, 0x49}, {34, 0x4A}, {35, 0x4B}, {36, 0x4C}, {37, 0x4D}, {38, 0x4E}, {39, 0x4F},
    {40, 0x50}, {41, 0x51}, {42, 0x52}, {43, 0x53}, {44, 0x54}, {45, 0x55}, {46, 0x56}, {47, 0x57},
    {48, 0x58}, {49, 0x59}, {50, 0x5A}, {51, 0x30}, {52, 0x31}, {53, 0x32}, {54, 0x33}, {55, 0x34},
    {56, 0x35}, {57, 0x36}, {58, 0x37}, {59, 0x38}, {60, 0x39}, {61, 0x60}, {62, 0x61}, {63, 0x62},
    {64, 0x63}, {65, 0x64}, {66, 0x65}, {67, 0x66}, {68, 0x67}, {69, 0x68}, {70, 0x69}, {71, 0x6A},
    {72, 0x6B}, {73, 0x6D}, {74, 0x6E}, {75, 0x6F}, {76, 0x0C}, {77, 0x12}, {78, 0x5B}, {79, 0x5C},
    {80, 0x90}, {81, 0x91}, {82, 0xBA}, {83, 0xBB}, {84, 0xBC}, {85, 0xBD}, {86, 0xBE}, {87, 0xBF},
    {88, 0xC0}, {89, 0xDB}, {90, 0xDC}, {91, 0xDD}, {92, 0xDE},
};

namespace {

// Borrowed, not owned: InitInput(nullptr) has to be called before the window is destroyed, as
// every mouse reading uses it.
SDL_Window* g_inputWindow = nullptr;
// Null means the live devices are read; otherwise each query looks into the caller's snapshot.
const KInputSnapshot* g_scriptedInput = nullptr;

// Presses seen in the events. One that arrived since the current frame began reads as down
// at once (a wait for a click sees it) and through the whole next frame, however soon it
// was released.
struct KPressLatch {
    // Set by the press event, then moved to buttonLatched when the next frame begins.
    bool buttonArrived = false;
    bool buttonLatched = false;
    // Held back until released: the press that started the current scene.
    bool ignoringButton = false;
    // Indexed by SDL scancode, not by key index, so twin keys are noted separately and joined only
    // when queried.
    bool keyArrived[SDL_NUM_SCANCODES] = {};
    bool keyLatched[SDL_NUM_SCANCODES] = {};
};
KPressLatch g_pressLatch;

struct KMouseReading {
    int32_t x = 0;
    int32_t y = 0;
    bool buttonDown = false;
};

// The position comes from SDL's tracked state while the pointer is over the window and
// from the server otherwise, so it keeps counting outside (negative left of and above it).
KMouseReading ReadMouse() {
    KMouseReading reading;
    int x = 0;
    int y = 0;
    Uint32 buttons = 0;
    if (g_inputWindow != nullptr && SDL_GetMouseFocus() == g_inputWindow) {
        buttons = SDL_GetMouseState(&x, &y);
    } else {
        buttons = SDL_GetGlobalMouseState(&x, &y);
        // The global position is in desktop coordinates, so the window's corner is taken off: a
        // pointer at x 90 with the window at 100 gives -10.
        if (g_inputWindow != nullptr) {
            int left = 0;
            int top = 0;
            SDL_GetWindowPosition(g_inputWindow, &left, &top);
            x -= left;
            y -= top;
        }
    }
    reading.buttonDown = (buttons & SDL_BUTTON_LMASK) != 0;
    if (g_inputWindow == nullptr) {
        reading.x = x;
        reading.y = y;
        return reading;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(g_inputWindow, &width, &height);
    const int frameWidth = g_windowState.frameWidth;
    const int frameHeight = g_windowState.frameHeight;
    // The fit is worked out from the window's current size at each reading, so a resize counts
    // from the next poll. SDL_GetWindowSize gives the same units as the mouse position, which
    // drawable pixels need not be.
    const KFrameFit fit = FitFrame(width, height, frameWidth, frameHeight);
    reading.x = ToFramePixel(x, fit.x, fit.width, frameWidth);
    reading.y = ToFramePixel(y, fit.y, fit.height, frameHeight);
    return reading;
}

// Letters follow the keyboard layout, as the games' key names do; everything else is a
// position on the keyboard.
SDL_Scancode LetterScancode(int letter) {
    // On a French layout, for example, the letter A is found at the position SDL calls Q. A layout
    // that has no such letter falls back to the US position.
    const SDL_Scancode mapped = SDL_GetScancodeFromKey(SDLK_a + letter);
    return mapped != SDL_SCANCODE_UNKNOWN ? mapped
                                          : static_cast<SDL_Scancode>(SDL_SCANCODE_A + letter);
}

// Returns how many entries of scancodes were filled: 0 for an unknown code, 1, or 2 for twin keys.
// With 1 the second entry is left untouched, so callers must go by the count.
int ScancodesOfVirtualKey(uint16_t virtualKey, int scancodes[2]) {
    auto one = [&](SDL_Scancode a) {
        scancodes[0] = a;
        return 1;
    };
    auto two = [&](SDL_Scancode a, SDL_Scancode b) {
        scancodes[0] = a;
        scancodes[1] = b;
        return 2;
    };
    if (virtualKey >= 0x70 && virtualKey <= 0x7B) {
        return one(static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (virtualKey - 0x70)));
    }
    if (virtualKey >= 0x41 && virtualKey <= 0x5A) {
        return one(LetterScancode(virtualKey - 0x41));
    }
    // SDL numbers the digit row from 1 to 9 with 0 last, so 0 cannot be part of the range below:
    // 0x35 becomes SDL_SCANCODE_1 + 4, the 5 key. The keypad digits follow the same order.
    if (virtualKey == 0x30) {
        return one(SDL_SCANCODE_0);
    }
    if (virtualKey >= 0x31 && virtualKey <= 0x39) {
        return one(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (virtualKey - 0x31)));
    }
    if (virtualKey == 0x60) {
        return one(SDL_SCANCODE_KP_0);
    }
    if (virtualKey >= 0x61 && virtualKey <= 0x69) {
        return one(static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + (virtualKey - 0x61)));
    }
    switch (virtualKey) {
    case 0x25:
        return one(SDL_SCANCODE_LEFT);
    case 0x26:
        return one(SDL_SCANCODE_UP);
    case 0x28:
        return one(SDL_SCANCODE_DOWN);
    case 0x27:
        return one(SDL_SCANCODE_RIGHT);
    case 0x20:
        return one(SDL_SCANCODE_SPACE);
    // The two Shifts, the two Controls and the two Alts each answer as one key, and the
    // keypad's Enter counts as Enter.
    case 0xA0:
    case 0xA1:
        return two(SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT);
    case 0xA2:
    case 0xA3:
        return two(SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL);
    case 0x12:
        return two(SDL_SCANCODE_LALT, SDL_SCANCODE_RALT);
    case 0x0D:
        return two(SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER);
    case 0x08:
        return one(SDL_SCANCODE_BACKSPACE);
    case 0x09:
        return one(SDL_SCANCODE_TAB);
    case 0x1B:
        return one(SDL_SCANCODE_ESCAPE);
    case 0x6A:
        return one(SDL_SCANCODE_KP_MULTIPLY);
    case 0x6B:
        return one(SDL_SCANCODE_KP_PLUS);
    case 0x6D:
        return one(SDL_SCANCODE_KP_MINUS);
    case 0x6E:
        return one(SDL_SCANCODE_KP_PERIOD);
    case 0x6F:
        return one(SDL_SCANCODE_KP_DIVIDE);
    case 0x0C:
        return one(SDL_SCANCODE_CLEAR);
    case 0x5B:
        return one(SDL_SCANCODE_LGUI);
    case 0x5C:
        return one(SDL_SCANCODE_RGUI);
    case 0x90:
        return one(SDL_SCANCODE_NUMLOCKCLEAR);
    case 0x91:
        return one(SDL_SCANCODE_SCROLLLOCK);
    case 0xBA:
        return one(SDL_SCANCODE_SEMICOLON);
    case 0xBB:
        return one(SDL_SCANCODE_EQUALS);
    case 0xBC:
        return one(SDL_SCANCODE_COMMA);
    case 0xBD:
        return one(SDL_SCANCODE_MINUS);
    case 0xBE:
        return one(SDL_SCANCODE_PERIOD);
    case 0xBF:
        return one(SDL_SCANCODE_SLASH);
    case 0xC0:
        return one(SDL_SCANCODE_GRAVE);
    case 0xDB:
        return one(SDL_SCANCODE_LEFTBRACKET);
    case 0xDC:
        return one(SDL_SCANCODE_BACKSLASH);
    case 0xDD:
        return one(SDL_SCANCODE_RIGHTBRACKET);
    case 0xDE:
        return one(SDL_SCANCODE_APOSTROPHE);
    default:
        return 0;
    }
}

// Two indices count as the same key when their scancode lists overlap. Indices 5 and 6 (0xA0 and
// 0xA1) both give left and right Shift, so they match; an index outside the table has an empty
// list and matches nothing.
bool SharesScancode(uint8_t a, uint8_t b) {
    int codesA[2] = {};
    int codesB[2] = {};
    const int countA = KeyScancodes(a, codesA);
    const int countB = KeyScancodes(b, codesB);
    for (int i = 0; i < countA; ++i) {
        for (int j = 0; j < countB; ++j) {
            if (codesA[i] == codesB[j]) {
                return true;
            }
        }
    }
    return false;
}

// Compares against every key set in the snapshot, not just keys[keyIndex], so that a script
// setting index 5 also makes index 6 read as down, as live twin keys do.
bool IsScriptedKeyDown(uint8_t keyIndex) {
    for (int other = 0; other < kKeyCount; ++other) {
        if (g_scriptedInput->keys[other] && SharesScancode(keyIndex, static_cast<uint8_t>(other))) {
            return true;
        }
    }
    return false;
}

} // namespace

int KeyScancodes(uint8_t keyIndex, int scancodes[2]) {
    if (keyIndex >= kKeyCount) {
        return 0;
    }
    return ScancodesOfVirtualKey(g_keyTable[keyIndex].virtualKey, scancodes);
}

void InitInput(void* window) {
    g_inputWindow = static_cast<SDL_Window*>(window);
    g_pressLatch = {};
    // Keys held from before would otherwise go on reading as down; SDL's keyboard state exists
    // only while its video system runs.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_ResetKeyboard();
    }
}

void NoteInputEvent(const SDL_Event& event) {
    KPressLatch& latch = g_pressLatch;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT) {
            break;
        }
        // Any change of the button ends the press that is held back: after it, the button
        // has been up.
        latch.ignoringButton = false;
        // A release leaves buttonArrived set, which is what lets a press shorter than a frame
        // still be seen.
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            latch.buttonArrived = true;
        }
        break;
    case SDL_KEYDOWN:
        // Auto-repeat is not a new press; noting it would keep a key down for a frame after its
        // release. The range check guards the array index.
        if (event.key.repeat == 0 && event.key.keysym.scancode >= 0 &&
            event.key.keysym.scancode < SDL_NUM_SCANCODES) {
            latch.keyArrived[event.key.keysym.scancode] = true;
        }
        break;
    default:
        break;
    }
}

// Has to run once per frame. A press and release within frame 5 read as down for the rest of it
// through the arrived flag, through frame 6 through the latched one, and as up from frame 7.
void BeginInputFrame() {
    KPressLatch& latch = g_pressLatch;
    latch.buttonLatched = latch.buttonArrived;
    latch.buttonArrived = false;
    std::memcpy(latch.keyLatched, latch.keyArrived, sizeof latch.keyLatched);
    std::memset(latch.keyArrived, 0, sizeof latch.keyArrived);
}

// Scripted positions are returned unscaled, so a snapshot holds frame pixels already.
int32_t GetMouseX() {
    return g_scriptedInput ? g_scriptedInput->mouseX : ReadMouse().x;
}

int32_t GetMouseY() {
    return g_scriptedInput ? g_scriptedInput->mouseY : ReadMouse().y;
}

namespace {
bool IsButtonHeld() {
    return g_scriptedInput ? g_scriptedInput->buttonDown : ReadMouse().buttonDown;
}
} // namespace

bool IsMouseButtonDown() {
    KPressLatch& latch = g_pressLatch;
    const bool held = IsButtonHeld();
    // The hold ends here when a poll finds the button up, or earlier in NoteInputEvent when a
    // button event arrives.
    if (latch.ignoringButton) {
        if (held) {
            return false;
        }
        latch.ignoringButton = false;
    }
    // A scripted state already says what each frame reads.
    return held || (!g_scriptedInput && (latch.buttonArrived || latch.buttonLatched));
}

void IgnorePressUntilReleased() {
    KPressLatch& latch = g_pressLatch;
    // Both flags must go as well: the release event ends the hold, and the old press would then
    // show through them.
    latch.buttonArrived = false;
    latch.buttonLatched = false;
    latch.ignoringButton = IsButtonHeld();
}

bool IsKeyDown(uint8_t keyIndex) {
    // An index outside the table has no scancodes, so it reads as up.
    if (g_scriptedInput) {
        return IsScriptedKeyDown(keyIndex);
    }
    int scancodes[2] = {};
    const int count = KeyScancodes(keyIndex, scancodes);
    // The state has an entry for every scancode.
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    for (int i = 0; i < count; ++i) {
        const int code = scancodes[i];
        // Any one of the key's scancodes is enough, whether held now or noted in this frame or the
        // last.
        if (state[code] != 0 || g_pressLatch.keyArrived[code] || g_pressLatch.keyLatched[code]) {
            return true;
        }
    }
    return false;
}

void ShowPointer() {
    SDL_ShowCursor(SDL_ENABLE);
}

void HidePointer() {
    SDL_ShowCursor(SDL_DISABLE);
}

void SetScriptedInput(const KInputSnapshot* snapshot) {
    g_scriptedInput = snapshot;
    // Presses noted from one source mean nothing to the other.
    g_pressLatch = {};
}
