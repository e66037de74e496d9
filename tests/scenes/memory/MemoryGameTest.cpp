// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The memory game driven frame by frame with a scripted mouse and keyboard.
#include "scenes/memory/MemoryGame.h"
#include "audio/KAudioTrack.h"
#include "graphics/KGraphic.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Paths.h"
#include "scenes/memory/MemoryGameState.h"
#include "scenes/menu/MainMenu.h"
#include "scenes/menu/MainMenuState.h"
#include "shell/Scene.h"
#include "tests/support/DataFolder.h"
#include "tests/support/RestoredState.h"
#include "tests/support/SceneTest.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// Checks the memory game at three levels: the board arithmetic and dealing through direct calls,
// the rules of play through whole frames, and the fading through pixels read back from the screen.
// The fixtures start the game in SetUp, and the tests then set the pointer, button or keys, run
// Frame() and look at the global cards, state and timers. Frames are the unit of time, so the
// counts in the tests come from the step sizes: a fade of 0.02, a win step of 0.005 and a pause of
// 100 frames. A click takes two frames, and a pair that has been turned is compared one frame
// after its second press. Helpers that aim at a card need the mark picture loaded, because its
// size sets the target box.
uint32_t g_ticks = 1000;
// Stands in for the clock, so that a test chooses the tick value a deal is made from. It moves on
// when a test writes g_ticks, not with real time.
uint32_t TestTicks() {
    return g_ticks;
}

// Far from every card.
constexpr int16_t kAwayX = 560;
constexpr int16_t kAwayY = 400;

// Passes when the board holds pictures 0 to 7 twice over, all face down and fully opaque. The
// order of the cards is not looked at, so two different deals both pass.
void ExpectFreshDeal() {
    std::array<int, 8> counts{};
    for (const MemoryCard& card : g_memoryCards) {
        // The range is asserted before the value is used as an index into counts. A fatal failure
        // here returns from this helper alone, and the calling test goes on.
        ASSERT_GE(card.value, 0);
        ASSERT_LT(card.value, 8);
        ++counts[card.value];
        EXPECT_EQ(card.state, kCardFaceDown);
        EXPECT_FLOAT_EQ(card.alpha, 1.0f);
    }
    // Sixteen cards could all be in range and still be a bad deal, for instance three of one
    // picture and one of another; the tally catches that.
    for (int n : counts) {
        EXPECT_EQ(n, 2);
    }
}

TEST(MemoryBoardGeometry, FaceBoxesSitWhereTheBoardPutsThePictures) {
    // The pictures don't lie on an even grid: the first column starts at x 48 in rows one and
    // three but at 46 in rows two and four. The corners are therefore listed one by one instead of
    // being computed.
    const std::pair<int16_t, int16_t> expected[kMemoryCardCount] = {
        {48, 49},   {146, 49},  {242, 49},  {340, 49},  {46, 147},  {142, 147},
        {240, 147}, {339, 147}, {48, 245},  {146, 245}, {242, 245}, {340, 245},
        {46, 343},  {145, 343}, {243, 343}, {339, 343},
    };
    for (int p = 0; p < kMemoryCardCount; ++p) {
        const KSceneRect box = MemoryFaceBox(p);
        EXPECT_EQ(box.x1, expected[p].first) << "position " << p;
        EXPECT_EQ(box.y1, expected[p].second) << "position " << p;
        EXPECT_EQ(box.x2 - box.x1, 80);
        EXPECT_EQ(box.y2 - box.y1, 80);
    }
}

TEST(MemoryBoardGeometry, MarkBoxIsCentredInTheCellAndRaisedByTheShape) {
    struct KCase {
        int position;
        float w, h;
        KSceneRect box;
    };
    // Position 0 shows the sum: a 136 by 98 piece at (20, 40) has its centre at (88, 89), and half
    // of a 60 by 60 mark taken off gives 58, 59. With a 61 by 61 mark the corner is 57.5, 58.5,
    // cut to 57, 58, and the far corner 118.5, 119.5 is cut to 118, 119.
    const KCase cases[] = {
        // Shape 2 (136 x 98), no offset.
        {0, 60, 60, {58, 59, 118, 119}},
        // Odd sizes: the halves are truncated after adding the cell origin.
        {0, 61, 61, {57, 58, 118, 119}},
        // Shape 1 (99 x 136) stands 19 pixels above its row.
        {1, 61, 61, {156, 58, 217, 119}},
        // Shape 3 (98 x 137), piece and cell origin differ.
        {3, 64, 64, {348, 57, 412, 121}},
        // Shape 0 (137 x 98) in the last row.
        {15, 64, 50, {347, 358, 411, 408}},
    };
    for (const KCase& c : cases) {
        const KSceneRect box = MemoryMarkBox(c.position, c.w, c.h);
        EXPECT_EQ(box.x1, c.box.x1) << "position " << c.position;
        EXPECT_EQ(box.y1, c.box.y1) << "position " << c.position;
        EXPECT_EQ(box.x2, c.box.x2) << "position " << c.position;
        EXPECT_EQ(box.y2, c.box.y2) << "position " << c.position;
    }
}

TEST(MemoryDeal, EachPictureTwiceFaceDownAndTheSameTicksGiveTheSameDeal) {
    KRestoredSceneState restored;
    SetTickSource(TestTicks);
    g_ticks = 4321;
    // A matched, half-faded card, a won game and running timers are set up first, so that the test
    // can tell what a deal resets from what it leaves as it was.
    g_memoryCards[3].state = kCardMatched;
    g_memoryCards[3].alpha = -0.4f;
    g_memoryState = kMemoryWon;
    g_memoryTimers.winTime = 0.25f;
    g_memoryTimers.pauseCounter = 12;
    DealMemoryCards();
    ExpectFreshDeal();
    std::array<int32_t, kMemoryCardCount> first{};
    for (int p = 0; p < kMemoryCardCount; ++p) {
        first[p] = g_memoryCards[p].value;
    }
    // The ticks have not moved since the first deal, so the same order must come out again,
    // although the cards it starts from are no longer the ones the first deal found.
    DealMemoryCards();
    for (int p = 0; p < kMemoryCardCount; ++p) {
        EXPECT_EQ(g_memoryCards[p].value, first[p]);
    }
    // The scene's state and timers are left alone.
    EXPECT_EQ(g_memoryState, kMemoryWon);
    EXPECT_FLOAT_EQ(g_memoryTimers.winTime, 0.25f);
    EXPECT_EQ(g_memoryTimers.pauseCounter, 12);

    g_ticks = 98765;
    DealMemoryCards();
    ExpectFreshDeal();
    // ExpectFreshDeal accepts both orders, so the change is looked for position by position. One
    // differing card is enough.
    bool differs = false;
    for (int p = 0; p < kMemoryCardCount; ++p) {
        differs = differs || g_memoryCards[p].value != first[p];
    }
    EXPECT_TRUE(differs);
    // Takes TestTicks out again, so that later tests in the same process don't deal from g_ticks.
    SetTickSource(nullptr);
}

// Two cards shown match exactly when they hold the same picture: every pair of pictures, at
// positions early and late on the board and either way round.
TEST(MemoryPairCheck, TwoShownCardsMatchOnlyWhenTheirPicturesAreTheSame) {
    KRestoredSceneState restored;
    const std::pair<int, int> places[] = {{0, 1}, {3, 12}, {5, 10}, {14, 15}};
    for (const auto& [p, q] : places) {
        for (int a = 0; a < 8; ++a) {
            for (int b = 0; b < 8; ++b) {
                SCOPED_TRACE(testing::Message() << "pictures " << a << " and " << b
                                                << " at positions " << p << " and " << q);
                for (int i = 0; i < kMemoryCardCount; ++i) {
                    // This is not a proper deal once a and b are written in. With a = 3, positions
                    // 3 and 11 may also hold picture 3 face down, and the check must look past
                    // them to the two shown cards.
                    g_memoryCards[i] = {i % 8, kCardFaceDown, 1.0f};
                }
                g_memoryCards[p].value = a;
                g_memoryCards[p].state = kCardFaceUp;
                g_memoryCards[q].value = b;
                g_memoryCards[q].state = kCardFaceUp;
                // A match in the previous round left the state at kMemoryPairFound, so it is set
                // back before every call.
                g_memoryState = kMemoryPlaying;
                CheckRevealedPair();
                // Both cards share one outcome. A mismatch leaves them face up and the game
                // playing, since turning them back is the work of the next press.
                const uint8_t expected = a == b ? kCardMatched : kCardFaceUp;
                EXPECT_EQ(g_memoryCards[p].state, expected);
                EXPECT_EQ(g_memoryCards[q].state, expected);
                EXPECT_EQ(g_memoryState, a == b ? kMemoryPairFound : kMemoryPlaying);
            }
        }
    }
}

class MemoryGameTest : public KSceneTest {
  protected:
    // The pointer is moved off the board before the game starts, so no card is hovered in the
    // first frame. The mark is asserted because MoveToCard and several tests read its size without
    // a check of their own.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(KSceneTest::SetUp());
        g_musicEnabled = 0;
        MoveTo(kAwayX, kAwayY);
        ASSERT_TRUE(StartMemoryGame());
        ASSERT_EQ(g_frameRoutine, &MemoryGameFrame);
        ASSERT_NE(g_memoryMark, nullptr);
        ASSERT_GT(g_memoryMark->GetWidth(), 0.0f);
    }

    // Aims at the middle of the mark's box, since that box is what the pointer must hit. For
    // position 0 and a 60 by 60 mark, the box 58 to 118 by 59 to 119 gives (88, 89).
    void MoveToCard(int position) {
        const KSceneRect b =
            MemoryMarkBox(position, g_memoryMark->GetWidth(), g_memoryMark->GetHeight());
        MoveTo((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
    }
    // A press on the card and its release, one frame each.
    void Click(int position) {
        // The frame with the button up matters as much as the press: until it has run, the game
        // takes a further press for the same one and turns nothing. The pointer stays on the card
        // afterwards.
        MoveToCard(position);
        input.buttonDown = true;
        Frame();
        input.buttonDown = false;
        Frame();
    }
    // The other position holding the same picture.
    int Twin(int position) {
        // On a dealt board there is exactly one such position. Matched cards keep their value, so
        // the search works for them too.
        for (int p = 0; p < kMemoryCardCount; ++p) {
            if (p != position && g_memoryCards[p].value == g_memoryCards[position].value) {
                return p;
            }
        }
        return -1;
    }
    // A position whose picture differs from the given one's.
    int Stranger(int position, int besides = -1) {
        for (int p = 0; p < kMemoryCardCount; ++p) {
            // With besides given, the result differs in picture from both cards, which makes three
            // different pictures in all. The default of -1 switches that second condition off.
            if (g_memoryCards[p].value != g_memoryCards[position].value && p != besides &&
                (besides < 0 || g_memoryCards[p].value != g_memoryCards[besides].value)) {
                return p;
            }
        }
        return -1;
    }
    int CountState(uint8_t state) {
        return static_cast<int>(
            std::count_if(std::begin(g_memoryCards), std::end(g_memoryCards),
                          [&](const MemoryCard& c) { return c.state == state; }));
    }
    // Finds the pair of the lowest face-down position: press, release, press; the compare
    // then comes on the next frame.
    std::pair<int, int> TurnPair() {
        int a = 0;
        // At least one card must be face down, for the loop has no other end. The twin is then
        // face down as well, because the tests that use this turn and match cards in pairs.
        while (g_memoryCards[a].state != kCardFaceDown) {
            ++a;
        }
        const int b = Twin(a);
        Click(a);
        MoveToCard(b);
        input.buttonDown = true;
        Frame();
        // Only the input is changed here; the game sees the release in the caller's next frame,
        // the one that also compares the cards. The whole call takes three frames.
        input.buttonDown = false;
        return {a, b};
    }
    void WaitWhilePaused() {
        // The pause lasts 100 frames, so 200 leave ample room while a pause that failed to end
        // would not hang the test.
        for (int i = 0; i < 200 && g_memoryState == kMemoryPairFound; ++i) {
            Frame();
        }
    }
};

TEST_F(MemoryGameTest, StartsWithAFreshFaceDownDealAndItsSounds) {
    ExpectFreshDeal();
    EXPECT_EQ(g_memoryState, kMemoryPlaying);
    EXPECT_NE(g_memoryClick1, nullptr);
    EXPECT_NE(g_memoryClick2, nullptr);
    EXPECT_NE(g_memoryBon, nullptr);
    EXPECT_NE(g_memoryBonSlide, nullptr);
    // The track exists even with music switched off in SetUp; it just does not play.
    ASSERT_NE(g_musicTrack, nullptr);
    EXPECT_FALSE(g_musicTrack->IsPlaying());
    EXPECT_TRUE(RecordedMessages().empty());
}

TEST_F(MemoryGameTest, FoundPairIsMatchedInTheNextFrameAndChecksPauseFor100Frames) {
    const auto [a, b] = TurnPair();
    EXPECT_EQ(g_memoryCards[a].state, kCardFaceUp);
    EXPECT_EQ(g_memoryCards[b].state, kCardFaceUp);
    EXPECT_EQ(g_memoryState, kMemoryPlaying);

    // The pointer leaves the board before the compare frame, so the result comes from the two
    // cards already turned and not from something under the pointer.
    MoveTo(kAwayX, kAwayY);
    Frame();
    EXPECT_EQ(g_memoryCards[a].state, kCardMatched);
    EXPECT_EQ(g_memoryCards[b].state, kCardMatched);
    EXPECT_EQ(g_memoryState, kMemoryPairFound);
    // Either of the two sounds may accompany a found pair, so the test accepts both.
    EXPECT_TRUE(g_memoryBon->IsPlaying() || g_memoryBonSlide->IsPlaying());

    // A second pair turned during the pause stays face up until the pause is over.
    const auto [c, d] = TurnPair();
    // The count starts at 3 because TurnPair has just used three frames of the pause. Adding the
    // frames of the loop gives the full length, 100, which includes the frame that sets the state
    // back to playing.
    int paused = 3;
    while (g_memoryState == kMemoryPairFound && paused < 1000) {
        EXPECT_EQ(g_memoryCards[c].state, kCardFaceUp);
        EXPECT_EQ(g_memoryCards[d].state, kCardFaceUp);
        Frame();
        ++paused;
    }
    EXPECT_EQ(paused, 100);
    EXPECT_EQ(g_memoryCards[c].state, kCardFaceUp);
    // The frame that ended the pause did not compare yet. The waiting pair is matched in the one
    // after it, without a new press.
    Frame();
    EXPECT_EQ(g_memoryCards[c].state, kCardMatched);
    EXPECT_EQ(g_memoryCards[d].state, kCardMatched);
}

TEST_F(MemoryGameTest, DifferentPicturesStayShownUntilAThirdCardIsTurned) {
    // The three cards hold three different pictures, so no press in this test can make a pair.
    const int a = 0;
    const int b = Stranger(a);
    const int c = Stranger(a, b);
    Click(a);
    Click(b);
    Frame(5);
    EXPECT_EQ(g_memoryCards[a].state, kCardFaceUp);
    EXPECT_EQ(g_memoryCards[b].state, kCardFaceUp);
    EXPECT_EQ(g_memoryState, kMemoryPlaying);

    // A press on a card already shown changes nothing.
    Click(a);
    EXPECT_EQ(CountState(kCardFaceUp), 2);

    // The third press does two things in one go: it turns the mismatched pair back and shows the
    // new card, which leaves one card face up.
    Click(c);
    EXPECT_EQ(g_memoryCards[a].state, kCardFaceDown);
    EXPECT_EQ(g_memoryCards[b].state, kCardFaceDown);
    EXPECT_EQ(g_memoryCards[c].state, kCardFaceUp);
    EXPECT_EQ(CountState(kCardFaceUp), 1);
}

TEST_F(MemoryGameTest, HeldButtonTurnsOneCardOnly) {
    MoveToCard(0);
    input.buttonDown = true;
    Frame();
    EXPECT_TRUE(g_memoryClick1->IsPlaying() || g_memoryClick2->IsPlaying());
    // The button stays down while the pointer visits the remaining cards. The sounds are stopped
    // each time, since one left over from card 0 would look like a new turn.
    for (int p = 1; p < kMemoryCardCount; ++p) {
        g_memoryClick1->Stop();
        g_memoryClick2->Stop();
        MoveToCard(p);
        Frame(2);
        EXPECT_FALSE(g_memoryClick1->IsPlaying() || g_memoryClick2->IsPlaying());
    }
    EXPECT_EQ(g_memoryCards[0].state, kCardFaceUp);
    EXPECT_EQ(CountState(kCardFaceUp), 1);
}

TEST_F(MemoryGameTest, PressThatStartedTheGameTurnsNoCard) {
    // The pointer is placed while the mark is still loaded, as EndMemoryGame releases the
    // pictures. Card 5 is then under the pointer with the button down from the first frame of the
    // new game.
    MoveToCard(5);
    EndMemoryGame();
    input.buttonDown = true;
    ASSERT_TRUE(StartMemoryGame());
    Frame(3);
    EXPECT_EQ(CountState(kCardFaceUp), 0);
    // One frame with the button up frees the latch; the press that follows is a new one and turns
    // the card.
    input.buttonDown = false;
    Frame();
    input.buttonDown = true;
    Frame();
    EXPECT_EQ(g_memoryCards[5].state, kCardFaceUp);
}

TEST_F(MemoryGameTest, MatchedCardsFadeAndNoLongerReact) {
    const auto [a, b] = TurnPair();
    MoveTo(kAwayX, kAwayY);
    Frame();
    ASSERT_EQ(g_memoryCards[a].state, kCardMatched);
    const int other = Stranger(a);

    // The first round runs within a few frames of the match, with the pieces still partly visible.
    // The 60 frames at its end exceed the 50 that a fade of 0.02 a frame needs, so the second
    // round meets invisible cards.
    for (int round = 0; round < 2; ++round) {
        // While fading, then once gone.
        Click(a);
        Click(b);
        EXPECT_EQ(g_memoryCards[a].state, kCardMatched);
        EXPECT_EQ(g_memoryCards[b].state, kCardMatched);
        EXPECT_EQ(CountState(kCardFaceUp), 0);
        // The latch is not taken by a matched card: a card turned next still turns.
        Click(other);
        EXPECT_EQ(g_memoryCards[other].state, kCardFaceUp);
        // Turned back by hand, so that the next round again starts with no card face up and the
        // count of zero holds.
        g_memoryCards[other].state = kCardFaceDown;
        Frame(60);
    }
    EXPECT_LE(g_memoryCards[a].alpha, 0.0f);
}

TEST_F(MemoryGameTest, FadeLowersTheAlphaByATiny50thAFrame) {
    const auto [a, b] = TurnPair();
    MoveTo(kAwayX, kAwayY);
    Frame();
    // The compare frame already draws the pieces, so the fade started there.
    EXPECT_FLOAT_EQ(g_memoryCards[a].alpha, 0.98f);
    Frame(9);
    // Ten frames in all have lowered the alpha, 1 - 10 * 0.02 = 0.8. The repeated subtraction
    // gathers rounding errors, hence the tolerance.
    EXPECT_NEAR(g_memoryCards[b].alpha, 0.8f, 1e-5);
}

TEST_F(MemoryGameTest, WinWaitsForTheLastFadePlaysBonAndDealsAgain) {
    for (int pair = 0; pair < 8; ++pair) {
        TurnPair();
        MoveTo(kAwayX, kAwayY);
        Frame();
        ASSERT_EQ(g_memoryState, kMemoryPairFound) << "pair " << pair;
        // A new pair is not compared during the pause, so the test waits between pairs. After the
        // last one it does not, as the wait for the win below covers the rest.
        if (pair < 7) {
            WaitWhilePaused();
        }
    }
    ASSERT_EQ(CountState(kCardMatched), 16);
    for (int i = 0; i < 300 && g_memoryState != kMemoryWon; ++i) {
        for (const MemoryCard& card : g_memoryCards) {
            ASSERT_TRUE(g_memoryState != kMemoryWon || card.alpha <= 0.0f);
        }
        Frame();
    }
    ASSERT_EQ(g_memoryState, kMemoryWon);
    for (const MemoryCard& card : g_memoryCards) {
        EXPECT_LE(card.alpha, 0.0f);
    }
    // The frame that enters the win state does not advance its clock; the next one makes the first
    // step.
    EXPECT_FLOAT_EQ(g_memoryTimers.winTime, 0.0f);

    // The sound may still be running from the last pair. Once stopped, it can be playing again
    // only because the win started it.
    g_memoryBon->Stop();
    Frame();
    EXPECT_TRUE(g_memoryBon->IsPlaying());
    EXPECT_FLOAT_EQ(g_memoryTimers.winTime, 0.005f);

    // The count begins at 1 for the frame already run. Steps of 0.005 reach 1 after 200 frames,
    // and one frame either way is allowed for rounding in the sum.
    int frames = 1;
    while (g_memoryState == kMemoryWon && frames < 400) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 200, 1);
    EXPECT_EQ(g_memoryState, kMemoryPlaying);
    EXPECT_FLOAT_EQ(g_memoryTimers.winTime, 0.0f);
    ExpectFreshDeal();
}

TEST_F(MemoryGameTest, F4DuringTheWinAnimationDealsAndTheAnimationStillEndsWithADeal) {
    // Clearing the board by hand, with the alphas already at zero, brings the win in a single
    // frame instead of playing eight pairs.
    for (MemoryCard& card : g_memoryCards) {
        card.state = kCardMatched;
        card.alpha = 0.0f;
    }
    Frame();
    ASSERT_EQ(g_memoryState, kMemoryWon);
    Frame(100);
    const float halfway = g_memoryTimers.winTime;
    EXPECT_NEAR(halfway, 0.5f, 1e-3);

    input.keys[kKeyF4] = true;
    Frame();
    input.keys[kKeyF4] = false;
    ExpectFreshDeal();
    EXPECT_EQ(g_memoryState, kMemoryWon);
    // The F4 frame deals without moving the animation on: 100 steps of 0.005 gave 0.5, and it is
    // still 0.5 after the deal.
    EXPECT_FLOAT_EQ(g_memoryTimers.winTime, halfway);

    // Cards turned during the animation are not compared, and go with the final deal.
    Click(0);
    Click(Twin(0));
    EXPECT_EQ(g_memoryCards[0].state, kCardFaceUp);
    // About 100 frames remain of the animation. Card 0 and its twin lie face up all that time and
    // must not become matched.
    for (int i = 0; i < 300 && g_memoryState == kMemoryWon; ++i) {
        EXPECT_NE(g_memoryCards[0].state, kCardMatched);
        Frame();
    }
    EXPECT_EQ(g_memoryState, kMemoryPlaying);
    ExpectFreshDeal();
}

TEST_F(MemoryGameTest, HeldF4DealsEveryFrameAndLeavesTheTimersAlone) {
    Click(0);
    const float angle = g_memoryTimers.backgroundAngle;
    const float phase = g_memoryTimers.hoverPhase;
    input.keys[kKeyF4] = true;
    Frame(3);
    ExpectFreshDeal();
    // The background goes on turning by 0.12 a frame while F4 is held, 0.36 over the three frames,
    // except in a calm run, where it stands still. The hover phase does not move at all.
    EXPECT_FLOAT_EQ(g_memoryTimers.backgroundAngle, IsCalmRun() ? angle : angle + 3 * 0.12f);
    EXPECT_FLOAT_EQ(g_memoryTimers.hoverPhase, phase);
    EXPECT_EQ(g_frameRoutine, &MemoryGameFrame);
}

TEST_F(MemoryGameTest, F4FrameShowsTheNewDeal) {
    Click(0);
    Frame();
    const KSceneRect first = MemoryMarkBox(0, g_memoryMark->GetWidth(), g_memoryMark->GetHeight());
    const int x = (first.x1 + first.x2) / 2 + 2;
    const int y = (first.y1 + first.y2) / 2;
    MoveTo(kAwayX, kAwayY);
    const KSceneRect other = MemoryMarkBox(5, g_memoryMark->GetWidth(), g_memoryMark->GetHeight());
    // Card 5 is face down, so this pixel is a sample of the mark. The same offset from the centre
    // is used for card 0, which makes the two comparable.
    const unsigned markPixel =
        gl.ReadPixel((other.x1 + other.x2) / 2 + 2, (other.y1 + other.y2) / 2);
    ASSERT_NE(gl.ReadPixel(x, y), markPixel) << "card 0 shows its picture";

    KGraphic::SetWorldView(0, 0, 0, 1, true);
    input.keys[kKeyF4] = true;
    Frame();
    // Card 0 shows the mark in the very frame in which F4 is pressed, so the deal comes before the
    // drawing and the old picture is not seen once more.
    EXPECT_EQ(gl.ReadPixel(x, y), markPixel);
    EXPECT_NE(gl.ReadPixel(kAwayX, kAwayY), 0u);
}

TEST_F(MemoryGameTest, EscapeReturnsToTheMenu) {
    input.keys[kKeyEscape] = true;
    Frame();
    EXPECT_EQ(g_frameRoutine, &MainMenuFrame);
    // One frame both releases the memory game and starts the menu. The music pointer is shared by
    // the scenes, so it is not null afterwards: the menu has filled it again.
    EXPECT_EQ(g_memoryBackground, nullptr);
    EXPECT_EQ(g_memoryPieces, nullptr);
    EXPECT_EQ(g_memoryFaces, nullptr);
    EXPECT_EQ(g_memoryLogo, nullptr);
    EXPECT_EQ(g_memoryMark, nullptr);
    EXPECT_EQ(g_memoryClick1, nullptr);
    EXPECT_EQ(g_memoryBon, nullptr);
    EXPECT_NE(g_mainMenuPicture, nullptr);
    EXPECT_NE(g_musicTrack, nullptr);
}

TEST_F(MemoryGameTest, APauseLeftWithEscapeGoesOnAtTheNextVisit) {
    TurnPair();
    MoveTo(kAwayX, kAwayY);
    // The first of these frames matches the pair and the other 30 count, which is why the counter
    // reads 30.
    Frame(31);
    ASSERT_EQ(g_memoryState, kMemoryPairFound);
    ASSERT_EQ(g_memoryTimers.pauseCounter, 30);
    const float angle = g_memoryTimers.backgroundAngle;
    input.keys[kKeyEscape] = true;
    Frame();
    input.keys[kKeyEscape] = false;
    Frame(5);
    EndMainMenu();

    ASSERT_TRUE(StartMemoryGame());
    ExpectFreshDeal();
    EXPECT_EQ(g_memoryState, kMemoryPairFound);
    EXPECT_EQ(g_memoryTimers.pauseCounter, 30);
    // The Escape frame still turned the background once but did not count towards the pause.
    // Starting the game again resets neither value.
    EXPECT_FLOAT_EQ(g_memoryTimers.backgroundAngle, IsCalmRun() ? angle : angle + 0.12f);
    // The 30 frames from the first visit and these 70 make up the pause of 100.
    Frame(70);
    EXPECT_EQ(g_memoryState, kMemoryPlaying);
}

TEST_F(MemoryGameTest, MusicTrackIsCreatedEitherWayAndPlaysOnlyWithMusicOn) {
    for (uint8_t enabled : {uint8_t{1}, uint8_t{0}}) {
        // SetUp has already started the game, so it is ended first and the setting changed before
        // the next start, which decides whether the track plays.
        EndMemoryGame();
        g_musicEnabled = enabled;
        ASSERT_TRUE(StartMemoryGame());
        ASSERT_NE(g_musicTrack, nullptr);
        bool playing = false;
        // Playback may begin a little late, so it is polled for up to a second. With music off the
        // whole second passes, which would also show a track that started late.
        for (int i = 0; i < 100 && !playing; ++i) {
            playing = g_musicTrack->IsPlaying();
            SDL_Delay(10);
        }
        EXPECT_EQ(playing, enabled == 1);
    }
}

TEST_F(MemoryGameTest, EndTwiceIsHarmless) {
    EndMemoryGame();
    // The second call finds the pointers already null and must cope with that.
    EndMemoryGame();
    EXPECT_EQ(g_musicTrack, nullptr);
    EXPECT_EQ(g_memoryBonSlide, nullptr);
}

// A data folder without one of the game's essential pictures.
class MemoryMissingPictureTest : public KSceneTest,
                                 public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(KSceneTest::SetUp());
        // The parameter is the path of the one picture left out. The game is not started here,
        // because the failing start is what the test examines.
        data.LinkAllRealFilesBut({GetParam()});
    }

    KDataFolder data;
};

TEST_P(MemoryMissingPictureTest, GameDoesNotStartAndKeepsNothing) {
    // The menu is not running; its routine serves as a marker that a failed start must leave in
    // place.
    g_frameRoutine = &MainMenuFrame;
    EXPECT_FALSE(StartMemoryGame());
    EXPECT_EQ(g_frameRoutine, &MainMenuFrame);
    EXPECT_FALSE(RecordedMessages().empty());
    // Whatever had been loaded before the missing picture was noticed must be gone too, and no
    // music track may be left behind.
    EXPECT_EQ(g_memoryBackground, nullptr);
    EXPECT_EQ(g_memoryPieces, nullptr);
    EXPECT_EQ(g_memoryFaces, nullptr);
    EXPECT_EQ(g_memoryLogo, nullptr);
    EXPECT_EQ(g_memoryMark, nullptr);
    EXPECT_EQ(g_memoryClick1, nullptr);
    EXPECT_EQ(g_musicTrack, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Essential, MemoryMissingPictureTest,
                         ::testing::Values("data\\gfx\\memory\\back.tga",
                                           "data\\gfx\\musicgame\\puzzles.tga"),
                         [](const auto& info) {
                             // Test names may not contain the backslashes and dots of the paths,
                             // so they are chosen by the index of the parameter.
                             return std::string(info.index == 0 ? "Background" : "Pieces");
                         });

// A data folder holding only the two essential pictures.
class MemoryMissingExtras : public KSceneTest {
  protected:
    KDataFolder data;
};

TEST_F(MemoryMissingExtras, GameRunsWithoutItsFacesLogoMarkAndSounds) {
    ASSERT_TRUE(data.LinkRealFile("data\\gfx\\memory\\back.tga"));
    ASSERT_TRUE(data.LinkRealFile("data\\gfx\\musicgame\\puzzles.tga"));
    ASSERT_TRUE(StartMemoryGame());
    // For a 60 by 60 mark the box of position 0 would run from 58 to 118 and from 59 to 119, so
    // this point would lie on the card if the mark were there.
    MoveTo(80, 90);
    for (int i = 0; i < 20; ++i) {
        // The button goes down on even frames and up on odd ones, which makes ten separate
        // presses; a held button cannot be the reason that no card turns.
        input.buttonDown = i % 2 == 0;
        Frame();
    }
    // Without the mark there is nothing to press on.
    EXPECT_EQ(std::count_if(std::begin(g_memoryCards), std::end(g_memoryCards),
                            [](const MemoryCard& c) { return c.state != kCardFaceDown; }),
              0);
}

} // namespace

namespace {

// Two flat colours far apart, so that one pixel tells how much of the piece still covers the
// background.
constexpr unsigned kFadeBackground = 0x204060;
constexpr unsigned kFadePieces = 0xe0c0a0;

// The memory game over a background and pieces of one colour each.
class MemoryFadeTest : public KSceneTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(KSceneTest::SetUp());
        // The two pictures are left out of the links so that the plain ones written below take
        // their places. Both must exist before StartMemoryGame, which loads them.
        data.LinkAllRealFilesBut(
            {"data\\gfx\\memory\\back.tga", "data\\gfx\\musicgame\\puzzles.tga"});
        data.WriteSolidPicture("data\\gfx\\memory\\back.tga", 64, 64, kFadeBackground);
        data.WriteSolidPicture("data\\gfx\\musicgame\\puzzles.tga", 256, 256, kFadePieces);
        g_musicEnabled = 0;
        MoveTo(kAwayX, kAwayY);
        ASSERT_TRUE(StartMemoryGame());
    }

    KDataFolder data;
};

// A matched card's piece fades out at its card's opacity, uncovering the background, while
// the other pieces stay opaque.
TEST_F(MemoryFadeTest, AMatchedPieceIsDrawnAtItsCardsFadingOpacity) {
    // Inside position 0's piece, off its picture however large the picture grows.
    constexpr int kX = 23;
    // The face box of position 0 spans 48 to 128 by 49 to 129, so the point lies 25 pixels to its
    // left and 4 below it, yet still within the piece, which reaches from 20 to 156 and from 40 to
    // 138.
    constexpr int kY = 133;
    Frame();
    ASSERT_TRUE(IsNearColour(gl.ReadPixel(kX, kY), kFadePieces))
        << std::hex << gl.ReadPixel(kX, kY);
    // This marks card 0 and its twin without a click or a compare, so no pause begins and the fade
    // starts with the next frame.
    for (int p = 0; p < kMemoryCardCount; ++p) {
        if (g_memoryCards[p].value == g_memoryCards[0].value) {
            g_memoryCards[p].state = kCardMatched;
        }
    }
    struct Step {
        int frames;
        float alpha;   // the card's, which runs on below zero
        float opacity; // what is drawn: 0 once the piece is gone
    };
    // The frame counts add up to 1, 25, 40, 50 and 55, and 1 - 0.02 * 25 = 0.5. At 55 the card's
    // alpha is -0.1 while the drawing stays at 0, the bare background.
    const Step steps[] = {
        {1, 0.98f, 0.98f}, {24, 0.5f, 0.5f}, {15, 0.2f, 0.2f}, {10, 0.0f, 0.0f}, {5, -0.1f, 0.0f},
    };
    for (const Step& step : steps) {
        Frame(step.frames);
        EXPECT_NEAR(g_memoryCards[0].alpha, step.alpha, 1e-4f);
        // At opacity 0.5 the colour lies halfway between the two: 0xe0 over 0x20 gives 0x80, and
        // the other two channels come to 0x80 as well.
        EXPECT_TRUE(IsNearColour(gl.ReadPixel(kX, kY),
                                 BlendColour(kFadePieces, kFadeBackground, step.opacity)))
            << "opacity " << step.opacity << ": " << std::hex << gl.ReadPixel(kX, kY);
    }
}

} // namespace
