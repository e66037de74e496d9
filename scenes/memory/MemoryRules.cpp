// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules of the memory game: the deal, turning cards, found pairs, the fade of matched
// cards and the scene state from play to the pause after a pair and the win.
#include "scenes/memory/MemoryGameState.h"

#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "scenes/shared/SceneClock.h"
#include "scenes/shared/SceneSound.h"

#include <utility>

// Each frame, the state step compares the cards turned on earlier frames, the fade lowers matched
// cards, and then presses are taken position by position. The three globals carry everything
// between these steps. A pair moves play into a pause and back, and a cleared board leads to the
// win animation, which deals again.
MemoryCard g_memoryCards[kMemoryCardCount];
int16_t g_memoryState = kMemoryPlaying;
KMemoryTimers g_memoryTimers;

namespace {

constexpr int kShufflePasses = 10;
constexpr int kSwapsPerPosition = 16;
constexpr float kFadeStep = 0.02f;
constexpr float kWinStep = 0.005f;

int CountFaceUp() {
    int count = 0;
    for (const MemoryCard& card : g_memoryCards) {
        count += card.state == kCardFaceUp ? 1 : 0;
    }
    return count;
}

// Being matched is not enough: the last pair must also have faded out, so the win waits until the
// final pieces are gone.
bool IsBoardCleared() {
    for (const MemoryCard& card : g_memoryCards) {
        if (card.state != kCardMatched || card.alpha > 0.0f) {
            return false;
        }
    }
    return true;
}

} // namespace

void DealMemoryCards() {
    for (int p = 0; p < kMemoryCardCount; ++p) {
        // p % 8 gives each picture twice: positions 3 and 11 both get 3.
        g_memoryCards[p] = {p % 8, kCardFaceDown, 1.0f};
    }
    SeedRandom(GetTicks());
    for (int pass = 0; pass < kShufflePasses; ++pass) {
        for (int p = 0; p < kMemoryCardCount; ++p) {
            for (int n = 0; n < kSwapsPerPosition; ++n) {
                const int r = RandomInt() % kMemoryCardCount;
                // Only values are swapped, so the pairs survive any number of swaps and r may
                // equal p.
                std::swap(g_memoryCards[p].value, g_memoryCards[r].value);
            }
        }
    }
}

void TurnMemoryBackground() {
    if (!DecorationsMove()) {
        return;
    }
    g_memoryTimers.backgroundAngle += 0.12f;
    if (g_memoryTimers.backgroundAngle >= 360.0f) {
        g_memoryTimers.backgroundAngle = 0.0f;
    }
}

void UpdateMemoryState() {
    KMemoryTimers& t = g_memoryTimers;
    switch (g_memoryState) {
    case kMemoryPlaying:
        CheckRevealedPair();
        break;
    case kMemoryPairFound:
        // Presses are still taken during the pause, but cards turned then are not compared until
        // play resumes.
        if (++t.pauseCounter >= kMemoryPauseFrames) {
            t.pauseCounter = 0;
            g_memoryState = kMemoryPlaying;
        }
        break;
    case kMemoryWon:
        // The exact test holds only on the first win frame, because winTime is set back to exactly
        // zero at the end. About 200 steps of 0.005 fill the animation.
        if (t.winTime == 0.0f) {
            PlaySceneSound(g_memoryBon);
        }
        t.winTime += kWinStep;
        if (t.winTime >= 1.0f) {
            t.winTime = 0.0f;
            DealMemoryCards();
            g_memoryState = kMemoryPlaying;
        }
        break;
    default:
        break;
    }
}

// Two different cards stay face up here; RevealMemoryCard turns them back when the next card is
// chosen.
void CheckRevealedPair() {
    MemoryCard* first = nullptr;
    for (MemoryCard& card : g_memoryCards) {
        if (card.state != kCardFaceUp) {
            continue;
        }
        if (first == nullptr) {
            first = &card;
            continue;
        }
        if (card.value == first->value) {
            first->state = kCardMatched;
            card.state = kCardMatched;
            g_memoryState = kMemoryPairFound;
            PlaySceneSound(RandomInt() % 2 == 0 ? g_memoryBon : g_memoryBonSlide);
        }
        break;
    }
    // A pair matched in this same call still has alpha 1.0, so this cannot overwrite the pause
    // just set.
    if (IsBoardCleared()) {
        g_memoryState = kMemoryWon;
    }
}

void FadeMatchedCards() {
    for (MemoryCard& card : g_memoryCards) {
        if (card.state == kCardMatched) {
            // From 1.0, about 50 frames reach zero, well within the 100-frame pause.
            card.alpha -= kFadeStep;
        }
    }
}

KMemoryPointer ReadMemoryPointer() {
    return {static_cast<int16_t>(GetMouseX()), static_cast<int16_t>(GetMouseY()),
            IsMouseButtonDown()};
}

void TurnMemoryHoverPhase() {
    TurnDecoration(g_memoryTimers.hoverPhase, 0.1f, 6.28f);
}

// One press turns at most one card: the latch holds until the button is released.
void TakeMemoryPress(int position, const KMemoryPointer& p) {
    MemoryCard& card = g_memoryCards[position];
    if (card.state == kCardMatched || !p.buttonDown || g_memoryTimers.clickLatch ||
        !IsStrictlyInside(MemoryMarkBox(position), p.x, p.y)) {
        return;
    }
    // Set at once, so later positions in this frame's loop ignore the same press. A face-up card
    // uses up the press too.
    g_memoryTimers.clickLatch = true;
    if (card.state != kCardFaceDown) {
        return;
    }
    PlaySceneSound(RandomInt() % 2 == 0 ? g_memoryClick1 : g_memoryClick2);
    RevealMemoryCard(position);
}

void RevealMemoryCard(int position) {
    // This must come before the new card is turned, or that card would be turned back with the
    // others.
    if (CountFaceUp() >= 2) {
        for (MemoryCard& card : g_memoryCards) {
            if (card.state == kCardFaceUp) {
                card.state = kCardFaceDown;
            }
        }
    }
    g_memoryCards[position].state = kCardFaceUp;
}
