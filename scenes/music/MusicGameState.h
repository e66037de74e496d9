// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The music game's state, its objects and its internal steps, shared by the scene's own files
// and by its tests.
#pragma once

#include "audio/KAudioTrack.h"
#include "graphics/KGraphic.h"

#include <array>
#include <cstdint>
#include <memory>

constexpr int kMusicAnimalCount = 5;
constexpr int kMusicSequenceSlots = 300;
// A sequence slot or an answer that holds no animal.
constexpr uint8_t kMusicNoAnimal = 99;
// Demonstrating up to this position ends the whole game.
constexpr int16_t kMusicLastPosition = 299;

// Values of g_musicState. Any other value runs the demonstration.
constexpr uint8_t kMusicNewGame = 0;
constexpr uint8_t kMusicDemonstration = 1;
constexpr uint8_t kMusicTurnChange = 2;
constexpr uint8_t kMusicPlayerTurn = 5;
constexpr uint8_t kMusicStageCompleted = 6;
constexpr uint8_t kMusicWrongAnswer = 7;
constexpr uint8_t kMusicGameWon = 8;
constexpr uint8_t kMusicStripSlide = 9;

struct MusicAnimal {
    int32_t cell; // its cell in the animals picture
    float zoom;   // drawing scale, 1.0 at rest
    float phase;  // radians, drives the idle rocking
    float growth; // added to zoom every frame
    const char* sound;
    std::unique_ptr<KAudioTrack> track;
};
extern MusicAnimal g_musicAnimals[kMusicAnimalCount];

using KMusicSlots = std::array<uint8_t, kMusicSequenceSlots>;
extern KMusicSlots g_musicSequence;
extern KMusicSlots g_musicAnswers;
extern uint8_t g_musicState;
extern int16_t g_musicPlayPos;
extern int16_t g_musicAnswerCount;
// The strip's pieces are drawn 2 x g_musicSlide pixels right of their resting place.
extern int16_t g_musicSlide;

// Set once at program start and kept between visits.
struct MusicSceneVariables {
    float spinAngle = 0;
    float spinSpeed = 0;
    float fade = 1.0f;
    float backgroundAngle = 0;
    float slideSpeed = 0;
    int32_t pauseFrames = 0;
    float stripPhase = 0;
};
extern MusicSceneVariables g_musicScene;

extern std::unique_ptr<KAudioTrack> g_musicClickTrack;
extern std::unique_ptr<KAudioTrack> g_musicWrongTrack;
extern std::unique_ptr<KAudioTrack> g_musicRightTrack;

extern std::unique_ptr<KGraphic> g_musicBackground;
extern std::unique_ptr<KGraphic> g_musicAnimalsPicture;
extern std::unique_ptr<KGraphic> g_musicPieces;
extern std::unique_ptr<KGraphic> g_musicArrow;
extern std::unique_ptr<KGraphic> g_musicLogo;
extern std::unique_ptr<KGraphic> g_musicCard;

void ResetMusicGame();
void AddMusicNote();
void PlayAnimal(int animal);
bool PlaySequenceNote(int16_t position);
void UpdateAnimalPulse(int animal);
// One frame of the animation the drawing shows: the background turns, the strip's card
// pulses, every animal swells or shrinks and, unless they spin, rocks.
void AdvanceMusicAnimation();
// An animal's rocking at rest, in degrees.
float MusicRockingAngle(const MusicAnimal& animal);
void HandleMusicAnswer();
// The scene's step of the current state, run after drawing.
void RunMusicStateStep();

// The first animal whose click box holds the point, or -1.
int FindAnimalAt(int x, int y);

// One piece of the note strip: its sequence position and the x it is drawn at.
struct MusicStripPiece {
    int16_t position;
    int16_t x;
};
constexpr int kMusicStripCapacity = 32;
// Lays out the strip for the slide offset: the pieces from the current position to the
// right, then those before it to the left. Returns how many were written.
int LayoutNoteStrip(int16_t slideOffset, MusicStripPiece* pieces, int capacity);
// The whole screen (MusicDraw.cpp): background, logo, note strip, animals and arrow.
void DrawMusicGame();

// The sequence slot at a position; an empty slot for positions outside the sequence.
uint8_t MusicSequenceAt(int position);
