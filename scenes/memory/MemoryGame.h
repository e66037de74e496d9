#pragma once

// Sixteen face-down cards laid out as a 4 by 4 jigsaw; Escape returns to the menu, F4 deals
// again.
bool StartMemoryGame();
void MemoryGameFrame();
void EndMemoryGame();

// Resets and shuffles the cards; the scene state and its timers are left alone.
void DealMemoryCards();
// The playing state: compares the two cards shown and notices the end of a deal.
void CheckRevealedPair();
// Draws the pictures and face-down marks and turns the card the player presses on.
void DrawMemoryCards();
// Draws every face-down mark still, taking no input: the frame of a fresh deal by F4.
void DrawMemoryMarksAtRest();
// Turns the card at a position (0 to 15) face up, first turning back a pair still shown.
void RevealMemoryCard(int position);
