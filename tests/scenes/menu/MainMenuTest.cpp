// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main menu driven frame by frame with a scripted mouse.
#include "scenes/menu/MainMenu.h"
#include "audio/KAudioTrack.h"
#include "graphics/KGraphic.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/KGameWindow.h"
#include "platform/Paths.h"
#include "scenes/memory/MemoryGame.h"
#include "scenes/memory/MemoryGameState.h"
#include "scenes/menu/MainMenuState.h"
#include "shell/Scene.h"
#include "tests/support/DataFolder.h"
#include "tests/support/SceneTest.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>

namespace {

// A point well inside an item, and one outside every item and decoration.
constexpr int16_t kOutsideX = 260;
constexpr int16_t kOutsideY = 60;

// The comparison is strict, so the border does not belong to the item: with x1 = 10 and x2 = 20,
// the columns 11 to 19 are inside. The border tests hold the menu to the same rule.
bool IsInside(const KSceneRect& r, int x, int y) {
    return r.x1 < x && x < r.x2 && r.y1 < y && y < r.y2;
}

bool IsInOtherItem(int item, int x, int y) {
    for (int other = 0; other < kMainMenuItemCount; ++other) {
        if (other != item && IsInside(g_mainMenuItems[other], x, y)) {
            return true;
        }
    }
    return false;
}

// The pulse's phase after it has moved on to `phase` from 0: in calm mode the hovered item
// swells to the top of its pulse (a quarter turn) and stays there.
double PulsePhase(double phase) {
    // In a calm run 6.2 becomes 1.5708, where the sine is 1 and the zoom rests at 1.07. Phases
    // below that, such as 0.1, are the same in both modes.
    return KSceneTest::IsCalmRun() ? std::min(phase, 1.5707963267948966) : phase;
}
// The background's angle once it has turned to `angle` from its first: calm mode keeps it.
float BackgroundAngle(float angle) {
    return KSceneTest::IsCalmRun() ? 0.0f : angle;
}

// The quit item and the tic-tac-toe item overlap; points are chosen in one item only.
int16_t MidX(int item) {
    return (g_mainMenuItems[item].x1 + g_mainMenuItems[item].x2) / 2;
}
// Starts at the middle height and moves down until no other item covers the point. It checks the
// column of MidX, so the two belong together, and it relies on a free spot below the middle within
// the item.
int16_t MidY(int item) {
    const KSceneRect& r = g_mainMenuItems[item];
    int y = (r.y1 + r.y2) / 2;
    while (IsInOtherItem(item, MidX(item), y)) {
        ++y;
    }
    return static_cast<int16_t>(y);
}
// A point on an edge from (x, y) in direction (dx, dy) that lies in no other item.
std::pair<int16_t, int16_t> AlongEdge(int item, int x, int y, int dx, int dy) {
    // Swapping dx and dy gives the direction across the edge, so the test looks one pixel to
    // either side of the border. On a left edge, with (0, 1), these are x + 1 and x - 1, and the
    // point slides down until both are clear of other items.
    while (IsInOtherItem(item, x + dy, y + dx) || IsInOtherItem(item, x - dy, y - dx)) {
        x += dx;
        y += dy;
    }
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

class MainMenuTest : public KSceneTest {
  protected:
    // The ticks, the music setting and the pointer are set before the menu starts. The pointer
    // rests outside the items, so no pulse has begun when a test takes over.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(KSceneTest::SetUp());
        s_ticks = 777;
        g_musicEnabled = 0;
        MoveTo(kOutsideX, kOutsideY);
        StartMainMenu();
    }

    void ExpectMenuRunning() {
        EXPECT_EQ(g_frameRoutine, &MainMenuFrame);
        EXPECT_NE(g_mainMenuBackground, nullptr);
        EXPECT_NE(g_mainMenuPicture, nullptr);
        EXPECT_NE(g_musicTrack, nullptr);
        EXPECT_FALSE(KGameWindow::IsQuitRequested());
    }
};

// One edge of one item. MoveToEdge compares the name as text and takes anything other than left,
// right or top for the bottom.
struct KBorderCase {
    int item;
    const char* edge;
};
// GoogleTest finds this function by the type of its argument and uses it to describe a failing
// case; otherwise it would print the raw bytes.
void PrintTo(const KBorderCase& c, std::ostream* os) {
    *os << "item " << c.item << " " << c.edge;
}

class MainMenuBorderTest : public MainMenuTest, public ::testing::WithParamInterface<KBorderCase> {
  protected:
    // Starts from the middle of the edge. Points on the left and right edges may slide down and
    // those on the top and bottom may slide right, so the point stays on the border line.
    void MoveToEdge(const KBorderCase& c) {
        const KSceneRect& r = g_mainMenuItems[c.item];
        const std::string edge = c.edge;
        std::pair<int16_t, int16_t> p;
        if (edge == "left") {
            p = AlongEdge(c.item, r.x1, MidY(c.item), 0, 1);
        } else if (edge == "right") {
            p = AlongEdge(c.item, r.x2, MidY(c.item), 0, 1);
        } else if (edge == "top") {
            p = AlongEdge(c.item, MidX(c.item), r.y1, 1, 0);
        } else {
            p = AlongEdge(c.item, MidX(c.item), r.y2, 1, 0);
        }
        MoveTo(p.first, p.second);
    }
};

TEST_P(MainMenuBorderTest, PointerOnTheBorderIsNotOnTheItem) {
    const KBorderCase c = GetParam();
    // Another item is hovered first, so a hover of this one would restart the pulse.
    const int other = c.item == 0 ? 1 : 0;
    MoveTo(MidX(other), MidY(other));
    Frame(3);
    MoveToEdge(c);
    Frame(3);
    // Leaving an item for a spot that is on none keeps the old hoveredItem. If the border counted
    // as inside, the index would have changed to this item.
    EXPECT_EQ(g_mainMenuAnimation.hoveredItem, other);
    EXPECT_FLOAT_EQ(g_mainMenuAnimation.itemZoom[c.item], 1.0f);

    // The border must not take a press either: neither a game nor the quit may start from it.
    input.buttonDown = true;
    Frame();
    ExpectMenuRunning();
}

INSTANTIATE_TEST_SUITE_P(AllItems, MainMenuBorderTest, ::testing::ValuesIn([] {
                             // The lambda is called on the spot and gives four cases per item,
                             // named for example Item0_left. It uses only the item count, not the
                             // rectangles.
                             std::vector<KBorderCase> cases;
                             for (int item = 0; item < kMainMenuItemCount; ++item) {
                                 for (const char* edge : {"left", "right", "top", "bottom"}) {
                                     cases.push_back({item, edge});
                                 }
                             }
                             return cases;
                         }()),
                         [](const auto& info) {
                             return "Item" + std::to_string(info.param.item) + "_" +
                                    info.param.edge;
                         });

TEST_F(MainMenuTest, OnePixelInsideTheCornerIsOnTheItem) {
    for (int item = 0; item < kMainMenuItemCount; ++item) {
        const KSceneRect& r = g_mainMenuItems[item];
        // The two corners that no other item covers.
        MoveTo(r.x1 + 1, r.y2 - 1);
        Frame();
        EXPECT_EQ(g_mainMenuAnimation.hoveredItem, item);
        MoveTo(r.x2 - 1, r.y1 + 1);
        Frame();
        EXPECT_EQ(g_mainMenuAnimation.hoveredItem, item);
        // The first corner sets the phase to 0 and the second adds 0.1. Had the move between
        // corners counted as leaving and entering the item, it would be 0 again.
        EXPECT_DOUBLE_EQ(g_mainMenuAnimation.pulsePhase, 0.1) << "item " << item;
    }
}

TEST_F(MainMenuTest, WhereQuitAndTicTacToeOverlapNeitherPulsesAndAPressQuits) {
    MoveTo(560, 425);
    Frame(5);
    // On a single item five frames would have brought the phase to 0.4. Here it is still 0, and
    // both items keep their natural size.
    EXPECT_DOUBLE_EQ(g_mainMenuAnimation.pulsePhase, 0.0);
    EXPECT_FLOAT_EQ(g_mainMenuAnimation.itemZoom[kMainMenuQuitItem], 1.0f);
    EXPECT_FLOAT_EQ(g_mainMenuAnimation.itemZoom[6], 1.0f);
    input.buttonDown = true;
    Frame();
    // The quit item wins over the other one, so no game starts from the shared area.
    EXPECT_TRUE(KGameWindow::IsQuitRequested());
}

TEST_F(MainMenuTest, HoveredItemPulsesFromItsNaturalSize) {
    MoveTo(MidX(2), MidY(2));
    Frame();
    EXPECT_EQ(g_mainMenuAnimation.hoveredItem, 2);
    EXPECT_DOUBLE_EQ(g_mainMenuAnimation.pulsePhase, 0.0);
    EXPECT_FLOAT_EQ(g_mainMenuAnimation.itemZoom[2], 1.0f);
    // The frame that first meets the item leaves the phase at 0, so these 16 bring it to 1.6 and
    // the zoom to about 1.07.
    Frame(16);
    const double phase = g_mainMenuAnimation.pulsePhase;
    EXPECT_NEAR(phase, PulsePhase(1.6), 1e-9);
    EXPECT_FLOAT_EQ(g_mainMenuAnimation.itemZoom[2], float(1.0 + 0.07 * std::sin(phase)));
}

TEST_F(MainMenuTest, PulsePhaseWrapsToZeroPastOneTurn) {
    MoveTo(MidX(2), MidY(2));
    Frame();
    Frame(62);
    EXPECT_NEAR(g_mainMenuAnimation.pulsePhase, PulsePhase(6.2), 1e-9);
    Frame();
    // A full turn is about 6.2832. The step to 6.3 passes it, and the phase goes to exactly 0
    // instead of keeping the remainder of about 0.017.
    EXPECT_DOUBLE_EQ(g_mainMenuAnimation.pulsePhase, IsCalmRun() ? PulsePhase(6.3) : 0.0);
}

TEST_F(MainMenuTest, BackgroundTurnsHalfADegreeAFrameFromAFullTurn) {
    Frame();
    // The first frame puts the angle at 360, not 359.5. The half-degree steps show from the second
    // frame on, so two more give 359.
    EXPECT_FLOAT_EQ(g_mainMenuAnimation.backgroundAngle, BackgroundAngle(360.0f));
    Frame(2);
    EXPECT_FLOAT_EQ(g_mainMenuAnimation.backgroundAngle, BackgroundAngle(359.0f));
}

TEST_F(MainMenuTest, MovingToAnotherItemRestartsThePulse) {
    MoveTo(MidX(2), MidY(2));
    Frame(11);
    // Eleven frames make ten steps, a phase of 1.0 and a zoom of about 1.059 (1.07 is the peak).
    // The assertion makes sure that there is something to shrink from.
    const float swollen = g_mainMenuAnimation.itemZoom[2];
    ASSERT_GT(swollen, 1.04f);

    MoveTo(MidX(3), MidY(3));
    Frame();
    EXPECT_EQ(g_mainMenuAnimation.hoveredItem, 3);
    EXPECT_DOUBLE_EQ(g_mainMenuAnimation.pulsePhase, 0.0);
    EXPECT_FLOAT_EQ(g_mainMenuAnimation.itemZoom[3], 1.0f);
    // The item left behind settles towards its natural size.
    EXPECT_FLOAT_EQ(g_mainMenuAnimation.itemZoom[2], swollen - 0.005f);
}

TEST_F(MainMenuTest, MovingAwayAndBackContinuesThePulse) {
    MoveTo(MidX(2), MidY(2));
    Frame(11);
    MoveTo(kOutsideX, kOutsideY);
    // The phase runs on while the pointer is away: 1.0 after the first eleven frames, 1.5 after
    // these five and 1.6 on the return, because the item is still the hovered one.
    Frame(5);
    MoveTo(MidX(2), MidY(2));
    Frame();
    EXPECT_EQ(g_mainMenuAnimation.hoveredItem, 2);
    EXPECT_NEAR(g_mainMenuAnimation.pulsePhase, PulsePhase(1.6), 1e-9);
    EXPECT_FLOAT_EQ(g_mainMenuAnimation.itemZoom[2],
                    float(1.0 + 0.07 * std::sin(g_mainMenuAnimation.pulsePhase)));
}

TEST_F(MainMenuTest, LeftItemSettlesAndStopsWithinOneStepOfNaturalSize) {
    // Zooms are written directly, one well above natural size, one below and one within a single
    // step of it. The pointer is outside, so all three settle.
    g_mainMenuAnimation.itemZoom[0] = 1.0123f;
    g_mainMenuAnimation.itemZoom[1] = 0.98f;
    g_mainMenuAnimation.itemZoom[6] = 1.003f;
    Frame();
    EXPECT_FLOAT_EQ(g_mainMenuAnimation.itemZoom[0], 1.0073f);
    EXPECT_FLOAT_EQ(g_mainMenuAnimation.itemZoom[1], 0.985f);
    // Lowered below 1.0 and raised again in the same frame.
    EXPECT_FLOAT_EQ(g_mainMenuAnimation.itemZoom[6], 1.003f);
    Frame(10);
    // From 1.0073 one step gives 1.0023. After that each frame takes 0.005 off and adds it again,
    // so the zoom stays there and does not reach 1.0 exactly.
    EXPECT_NEAR(g_mainMenuAnimation.itemZoom[0], 1.0023f, 1e-5);
    EXPECT_NEAR(g_mainMenuAnimation.itemZoom[1], 1.0f, 1e-5);
}

// The menu acts on the button being down, not on the moment it goes down, so a press begun on
// empty ground counts as soon as the pointer reaches an item.
TEST_F(MainMenuTest, HoldingTheButtonWhileMovingOntoAnItemStartsItsGameAtOnce) {
    input.buttonDown = true;
    Frame(3);
    ExpectMenuRunning();
    MoveTo(MidX(2), MidY(2));
    Frame();
    EXPECT_EQ(g_frameRoutine, &MemoryGameFrame);
    EXPECT_EQ(g_mainMenuBackground, nullptr);
    EXPECT_EQ(g_mainMenuPicture, nullptr);
}

TEST_F(MainMenuTest, StateIsCarriedAcrossAGameVisit) {
    MoveTo(MidX(2), MidY(2));
    Frame(20);
    MoveTo(MidX(3), MidY(3));
    Frame(7);
    MoveTo(MidX(2), MidY(2));
    input.buttonDown = true;
    Frame();
    ASSERT_EQ(g_frameRoutine, &MemoryGameFrame);
    // Copied after the frame that started the game, so the copy holds what the menu left behind
    // when it ended.
    const KMainMenuAnimation before = g_mainMenuAnimation;

    input.buttonDown = false;
    Frame(10);
    input.keys[kKeyEscape] = true;
    Frame();
    input.keys[kKeyEscape] = false;
    ExpectMenuRunning();
    EXPECT_EQ(g_memoryBackground, nullptr);
    // The frame that handles Escape starts the menu but does not yet draw a menu frame, so the
    // animation must be the same byte for byte.
    EXPECT_EQ(std::memcmp(&before, &g_mainMenuAnimation, sizeof before), 0);

    // The press came before item 2 was hovered, so item 3 still holds the pulse.
    MoveTo(kOutsideX, kOutsideY);
    Frame();
    // Had the press made item 2 the hovered one, the pulse would have begun anew. Instead the
    // phase goes on by one step of 0.1, the angle by half a degree, and item 3 shrinks by one
    // step.
    EXPECT_NEAR(g_mainMenuAnimation.pulsePhase, PulsePhase(before.pulsePhase + 0.1), 1e-9);
    EXPECT_FLOAT_EQ(g_mainMenuAnimation.backgroundAngle,
                    BackgroundAngle(before.backgroundAngle - 0.5f));
    EXPECT_FLOAT_EQ(g_mainMenuAnimation.itemZoom[3], before.itemZoom[3] - 0.005f);
}

TEST_F(MainMenuTest, QuitItemEndsTheMenuAndRequestsTheQuit) {
    MoveTo(MidX(kMainMenuQuitItem), MidY(kMainMenuQuitItem));
    // Hovering alone must not quit; the request comes with the press in the next frame.
    Frame();
    EXPECT_FALSE(KGameWindow::IsQuitRequested());
    input.buttonDown = true;
    Frame();
    // A null routine means that no scene is left to run, unlike a started game, which puts its own
    // routine here.
    EXPECT_EQ(g_frameRoutine, nullptr);
    EXPECT_TRUE(KGameWindow::IsQuitRequested());
    EXPECT_EQ(g_mainMenuBackground, nullptr);
    EXPECT_EQ(g_mainMenuPicture, nullptr);
    EXPECT_EQ(g_musicTrack, nullptr);
}

// The stream's feeding thread starts on its own; give it a moment.
bool PlaysWithinASecond(KAudioTrack& track) {
    // Polls every 10 milliseconds and returns as soon as the track plays. A silent track costs the
    // full second.
    for (int i = 0; i < 100; ++i) {
        if (track.IsPlaying()) {
            return true;
        }
        SDL_Delay(10);
    }
    return false;
}

class MainMenuMusicTest : public MainMenuTest, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(MainMenuMusicTest, TrackIsCreatedAndDeletedAndPlaysOnlyWithMusicOn) {
    // SetUp started the menu with music off. It is ended first, so that the new setting is in
    // place when the track is created again.
    EndMainMenu();
    g_musicEnabled = GetParam();
    StartMainMenu();
    ASSERT_NE(g_musicTrack, nullptr);
    EXPECT_EQ(PlaysWithinASecond(*g_musicTrack), GetParam() == 1);
    EndMainMenu();
    EXPECT_EQ(g_musicTrack, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Music, MainMenuMusicTest, ::testing::Values(uint8_t{0}, uint8_t{1}),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

// A data folder holding everything but the memory game's background.
class MainMenuMissingGameTest : public MainMenuTest {
  protected:
    void SetUp() override {
        // The folder must be filled before MainMenuTest::SetUp, because that starts the menu,
        // which loads its own pictures.
        data.LinkAllRealFilesBut({"data\\gfx\\memory\\back.tga"});
        MainMenuTest::SetUp();
    }

    KDataFolder data;
};

TEST_F(MainMenuMissingGameTest, GameThatCannotStartLeavesTheMenuRunning) {
    MoveTo(MidX(2), MidY(2));
    Frame(5);
    input.buttonDown = true;
    Frame();
    ExpectMenuRunning();
    // The menu that goes on must have usable pictures, so the width is checked as well as the
    // pointer.
    EXPECT_GT(g_mainMenuPicture->GetWidth(), 0.0f);
    // The number of messages from one failed start serves as the measure: another attempt would
    // add the same number again.
    const size_t reports = RecordedMessages().size();
    EXPECT_GT(reports, 0u);

    // The held button does not try the game again on every frame.
    Frame(10);
    ExpectMenuRunning();
    EXPECT_EQ(RecordedMessages().size(), reports);

    // A frame with the button up allows a new attempt. The next press fails in the same way, which
    // doubles the count and leaves the menu running once more.
    input.buttonDown = false;
    Frame();
    input.buttonDown = true;
    Frame();
    ExpectMenuRunning();
    EXPECT_EQ(RecordedMessages().size(), 2 * reports);
}

} // namespace
