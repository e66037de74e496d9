// A private data folder for the slide game's tests: small solid pictures of known sizes and
// colours, so the board's layout and what is drawn can be checked exactly.
#pragma once

#include <string>

// Animal pictures are all this size, so pitch = 250 and position 0 starts at board x -280.
constexpr int kTestAnimalWidth = 200;
constexpr int kTestAnimalHeight = 160;

// The colour (0xRRGGBB) of animal picture i.
unsigned TestAnimalColour(int animal);
// The background's colour.
constexpr unsigned kTestBackgroundColour = 0x202020;

class KSlideTestData {
  public:
    // Writes every picture the game loads into a fresh folder and points the data paths at it.
    KSlideTestData();
    // Restores the data paths and removes the folder.
    ~KSlideTestData();
    KSlideTestData(const KSlideTestData&) = delete;
    KSlideTestData& operator=(const KSlideTestData&) = delete;

    // Removes one data file (path as the game names it).
    void Remove(const char* relativePath);
    // Copies the game's sounds and music from the real data folder; false when any is absent.
    bool CopyRealSounds();

  private:
    std::string folder;
    std::string savedExeFolder;
};
