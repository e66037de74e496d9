// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every screen on the real data, drawn at a fixed tick count and input script, compared pixel
// for pixel with the frame kept beside this test (reference/<screen>.png). A wrong rectangle,
// a blit left out, a changed drawing order or a picture taken from the wrong sheet shows as a
// difference; the failure names the screen and writes the frame drawn and a picture of the
// differing pixels to the artifacts folder.
//
// After a deliberate change of what a screen shows, look at the difference pictures of a
// failing run, then remake the frames (tests/README.md):
//     cmake --build build --target remake_reference_frames
#include "graphics/KGraphic.h"
#include "platform/CalmMode.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "scenes/blocks/BlockGame.h"
#include "scenes/blocks/BlockGameState.h"
#include "scenes/memory/MemoryGame.h"
#include "scenes/memory/MemoryGameState.h"
#include "scenes/menu/MainMenu.h"
#include "scenes/menu/MainMenuState.h"
#include "scenes/music/MusicGame.h"
#include "scenes/music/MusicGameState.h"
#include "scenes/slide/SlideGame.h"
#include "scenes/slide/SlideGameState.h"
#include "scenes/taquin/Taquin.h"
#include "scenes/taquin/TaquinState.h"
#include "scenes/tictactoe/TicTacToe.h"
#include "scenes/tictactoe/TicTacToeState.h"
#include "shell/MissingDriverPage.h"
#include "shell/Scene.h"
#include "tests/scenes/HandMixedSound.h"
#include "tests/scenes/frames/FramePng.h"
#include "tests/support/SceneTest.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr uint32_t kSeed = 1;

class ReferenceFrames;

// One screen: how it is reached from a fresh start of its scene, frame by frame.
struct KScreen {
    const char* name;
    std::function<void(ReferenceFrames&)> play;
};
void PrintTo(const KScreen& screen, std::ostream* out) {
    *out << screen.name;
}

class ReferenceFrames : public KSceneTest, public testing::WithParamInterface<KScreen> {
  public:
    void Start(bool (*start)()) { ASSERT_TRUE(start()) << "the scene did not start"; }
    void Frames(int count) { Frame(count); }
    void PointAt(int x, int y) { MoveTo(x, y); }
    void Button(bool down) { input.buttonDown = down; }
    void Key(uint8_t key, bool down) { input.keys[key] = down; }
    // A press and its release, one frame each.
    void ClickAt(int x, int y) {
        MoveTo(x, y);
        Button(true);
        Frame();
        Button(false);
        Frame();
    }
    // The page is its own loop: it returns once it has been clicked, here on its continue
    // button, and what it drew last stays in the frame.
    void DriverPage() {
        MoveTo(400, 400);
        Button(true);
        ASSERT_FALSE(ShowMissingDriverPage());
        Button(false);
        drawnAlready = true;
    }

  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(KSceneTest::SetUp());
        g_musicEnabled = 0;
        // The frames of the game as it starts by default, whatever this run's mode.
        g_calmMode = false;
        // Some draws mix the generator's state with the ticks: both are fixed.
        SeedRandom(kSeed);
        // As the game draws.
        KGraphic::SetTextureFiltering(true);
        MoveTo(20, 460);
    }
    void TearDown() override {
        KSceneTest::TearDown();
        KGraphic::SetTextureFiltering(false);
    }

    // The next frame of the running scene on a screen cleared beforehand, so that a frame
    // that draws nothing (or is skipped) reads as black, not as the frame before it.
    KFrameImage DrawnFrame() {
        if (drawnAlready) {
            return FrameFromRgba(gl.ReadPixels(), kWidth, kHeight);
        }
        return FrameFromRgba(ReadFrameDrawnWith(gl, KGraphic::g_drawShortcuts, [this] { Frame(); }),
                             kWidth, kHeight);
    }

    // Sounds play until mixed, so no rule waits on the clock.
    KHandMixedSound sound;
    bool drawnAlready = false;
};

// Where a position's face-down mark is clicked.
std::pair<int, int> MemoryCardMiddle(int position) {
    const KSceneRect b = MemoryMarkBox(position);
    return {(b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2};
}

void SolveSlideBoard() {
    auto& cells = g_slideGame.cells;
    for (int b = 0; b < g_slideGame.bandCount; ++b) {
        for (int p = 0; p < kSlidePositions; ++p) {
            if (cells[p][b] == g_slideGame.target) {
                std::swap(cells[p][b], cells[2][b]);
            }
        }
    }
}

// Every tile back in its own slot; the tiles take their picture corners with them.
void SolveTaquinBoard() {
    TaquinSlot solved[kTaquinSlots];
    std::copy(std::begin(g_taquinSlots), std::end(g_taquinSlots), solved);
    for (const TaquinSlot& slot : g_taquinSlots) {
        solved[slot.tile].tile = slot.tile;
        solved[slot.tile].srcX = slot.srcX;
        solved[slot.tile].srcY = slot.srcY;
    }
    std::copy(std::begin(solved), std::end(solved), g_taquinSlots);
}

// A slot whose tile may slide into the hole.
int TaquinTileBesideTheHole() {
    int hole = 0;
    while (g_taquinSlots[hole].tile != kTaquinHole) {
        ++hole;
    }
    return hole % 3 > 0 ? hole - 1 : hole + 1;
}

void SetTicTacToeBoard(const char* owners) {
    for (int i = 0; i < kTicTacToeCells; ++i) {
        TicTacToeCell& c = g_ticTacToeCells[i];
        c.owner = owners[i] == 'P' ? kOwnerPlayer : owners[i] == 'C' ? kOwnerComputer : kOwnerNone;
        c.zoom = c.owner != kOwnerNone ? 0.8f : 0;
        c.alpha = c.owner != kOwnerNone ? 1.0f : 0;
        c.growth = 0;
    }
}

// Two blocks of the same animal on screen, as (row, slot) pairs; {-1, -1} when there are none.
std::pair<std::pair<int, int>, std::pair<int, int>> BlockPairOnScreen() {
    for (int r = 0; r < kBlockRowCount; ++r) {
        for (int s = 0; s < kBlockSlotCount; ++s) {
            const BlockCell& a = g_blockRows[r].cells[s];
            if (!g_blockRows[r].active || a.animal == NoBlock || g_blockRows[r].y < 0) {
                continue;
            }
            for (int r2 = 0; r2 < kBlockRowCount; ++r2) {
                for (int s2 = 0; s2 < kBlockSlotCount; ++s2) {
                    const BlockCell& b = g_blockRows[r2].cells[s2];
                    if ((r2 != r || s2 != s) && g_blockRows[r2].active && g_blockRows[r2].y >= 0 &&
                        b.animal == a.animal) {
                        return {{r, s}, {r2, s2}};
                    }
                }
            }
        }
    }
    return {{-1, -1}, {-1, -1}};
}

void ClickBlockAt(ReferenceFrames& f, int row, int slot) {
    const BlockCell& cell = g_blockRows[row].cells[slot];
    f.ClickAt(cell.x + kBlockWidth / 2, static_cast<int>(g_blockRows[row].y) + kBlockHeight / 2);
}

const KScreen kScreens[] = {
    {"driver_page", [](ReferenceFrames& f) { f.DriverPage(); }},
    {"menu_start", [](ReferenceFrames&) { StartMainMenu(); }},
    {"menu_hovered",
     [](ReferenceFrames& f) {
         StartMainMenu();
         const KSceneRect& memory = g_mainMenuItems[2];
         f.PointAt((memory.x1 + memory.x2) / 2, (memory.y1 + memory.y2) / 2);
         f.Frames(40);
     }},

    {"slide_start", [](ReferenceFrames& f) { f.Start(StartSlideGame); }},
    {"slide_play",
     [](ReferenceFrames& f) {
         f.Start(StartSlideGame);
         f.Frames(45);
         f.Key(kKeyRight, true);
         f.Frames(1);
         f.Key(kKeyRight, false);
         f.Frames(12);
     }},
    {"slide_won",
     [](ReferenceFrames& f) {
         f.Start(StartSlideGame);
         f.Frames(45);
         SolveSlideBoard();
         f.Frames(30);
     }},

    {"blocks_start", [](ReferenceFrames& f) { f.Start(StartBlockGame); }},
    {"blocks_play",
     [](ReferenceFrames& f) {
         f.Start(StartBlockGame);
         f.Frames(300);
         const auto pair = BlockPairOnScreen();
         ASSERT_GE(pair.first.first, 0) << "no two blocks alike on the screen";
         ClickBlockAt(f, pair.first.first, pair.first.second);
         f.Frames(10);
     }},
    {"blocks_pair",
     [](ReferenceFrames& f) {
         f.Start(StartBlockGame);
         f.Frames(300);
         const auto pair = BlockPairOnScreen();
         ASSERT_GE(pair.first.first, 0) << "no two blocks alike on the screen";
         ClickBlockAt(f, pair.first.first, pair.first.second);
         ClickBlockAt(f, pair.second.first, pair.second.second);
         f.Frames(8);
     }},

    {"music_start",
     [](ReferenceFrames& f) {
         StartMusicGame();
         f.Frames(1);
     }},
    {"music_play",
     [](ReferenceFrames& f) {
         StartMusicGame();
         f.Frames(90);
     }},
    {"music_won",
     [](ReferenceFrames& f) {
         StartMusicGame();
         f.Frames(2);
         g_musicSequence.fill(kMusicNoAnimal);
         g_musicSequence[0] = 3;
         g_musicSequence[1] = 1;
         g_musicAnswers = g_musicSequence;
         g_musicAnswerCount = 2;
         g_musicPlayPos = 0;
         g_musicState = kMusicStageCompleted;
         f.Frames(30);
     }},

    {"memory_start", [](ReferenceFrames& f) { f.Start(StartMemoryGame); }},
    {"memory_play",
     [](ReferenceFrames& f) {
         f.Start(StartMemoryGame);
         f.Frames(10);
         int other = 1;
         while (g_memoryCards[other].value == g_memoryCards[0].value) {
             ++other;
         }
         const auto [x0, y0] = MemoryCardMiddle(0);
         f.ClickAt(x0, y0);
         const auto [x1, y1] = MemoryCardMiddle(other);
         f.ClickAt(x1, y1);
         f.PointAt(20, 460);
         f.Frames(10);
     }},
    {"memory_won",
     [](ReferenceFrames& f) {
         f.Start(StartMemoryGame);
         f.Frames(10);
         for (MemoryCard& card : g_memoryCards) {
             card.state = kCardMatched;
             card.alpha = 0.0f;
         }
         f.Frames(60);
     }},

    {"taquin_start", [](ReferenceFrames& f) { f.Start(StartTaquin); }},
    {"taquin_play",
     [](ReferenceFrames& f) {
         f.Start(StartTaquin);
         f.Frames(5);
         const TaquinSlot& slot = g_taquinSlots[TaquinTileBesideTheHole()];
         f.ClickAt(slot.screenX + 20, slot.screenY + 20);
         f.Frames(6);
     }},
    {"taquin_press",
     [](ReferenceFrames& f) {
         f.Start(StartTaquin);
         f.Frames(5);
         const TaquinSlot& slot = g_taquinSlots[TaquinTileBesideTheHole()];
         f.PointAt(slot.screenX + 20, slot.screenY + 20);
         f.Button(true);
     }},
    {"taquin_won",
     [](ReferenceFrames& f) {
         f.Start(StartTaquin);
         f.Frames(5);
         SolveTaquinBoard();
         f.Frames(40);
     }},

    {"tictactoe_start", [](ReferenceFrames& f) { f.Start(StartTicTacToe); }},
    {"tictactoe_play",
     [](ReferenceFrames& f) {
         f.Start(StartTicTacToe);
         f.Frames(5);
         f.ClickAt(410, 240); // the middle cell
         f.PointAt(20, 460);
         f.Frames(90); // the mark grows and the computer answers
     }},
    {"tictactoe_won",
     [](ReferenceFrames& f) {
         f.Start(StartTicTacToe);
         f.Frames(5);
         SetTicTacToeBoard("PPPCC.C..");
         f.Frames(40);
     }},
};

std::string ReferencePath(const std::string& name) {
    return std::string(PIKABO_REFERENCE_FRAMES_DIR) + "/" + name + ".png";
}

// What drew the frames: another OpenGL (another Mesa, another llvmpipe) may round a blend
// differently, so the frames hold exactly only where they were made.
std::string RendererPath() {
    return std::string(PIKABO_REFERENCE_FRAMES_DIR) + "/renderer.txt";
}
std::string ThisRenderer() {
    const auto text = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s != nullptr ? s : "?");
    };
    return text(GL_RENDERER) + "; " + text(GL_VERSION);
}
std::string RendererOfTheFrames() {
    std::ifstream file(RendererPath());
    std::string line;
    std::getline(file, line);
    return line;
}

std::string ArtifactPath(const std::string& name) {
    const std::filesystem::path folder = PIKABO_FRAME_ARTIFACTS_DIR;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return (folder / name).string();
}

// The expected frame dimmed to grey, with every differing pixel in full red.
KFrameImage DifferencePicture(const KFrameImage& expected, const KFrameImage& drawn) {
    KFrameImage picture = expected;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
        const bool same = std::equal(&expected.rgb[i], &expected.rgb[i + 3], &drawn.rgb[i]);
        const auto grey = static_cast<unsigned char>(
            (expected.rgb[i] + expected.rgb[i + 1] + expected.rgb[i + 2]) / 3 / 3);
        picture.rgb[i] = same ? grey : 255;
        picture.rgb[i + 1] = same ? grey : 0;
        picture.rgb[i + 2] = same ? grey : 0;
    }
    return picture;
}

// How many pixels differ, and the rectangle holding them all.
struct KDifference {
    int pixels = 0;
    int x1 = kWidth, y1 = kHeight, x2 = -1, y2 = -1;
};
KDifference Compare(const KFrameImage& expected, const KFrameImage& drawn) {
    KDifference d;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = (size_t(y) * kWidth + x) * 3;
            if (!std::equal(&expected.rgb[i], &expected.rgb[i + 3], &drawn.rgb[i])) {
                ++d.pixels;
                d.x1 = std::min(d.x1, x);
                d.y1 = std::min(d.y1, y);
                d.x2 = std::max(d.x2, x);
                d.y2 = std::max(d.y2, y);
            }
        }
    }
    return d;
}

TEST_P(ReferenceFrames, ScreenMatchesItsReferenceFrame) {
    const std::string name = GetParam().name;
    ASSERT_NO_FATAL_FAILURE(GetParam().play(*this));
    const KFrameImage drawn = DrawnFrame();
    EXPECT_TRUE(RecordedMessages().empty()) << name << ": a loader complained";

    if (std::getenv("PIKABO_REMAKE_FRAMES") != nullptr) {
        ASSERT_TRUE(WriteFramePng(ReferencePath(name), drawn)) << ReferencePath(name);
        std::ofstream(RendererPath()) << ThisRenderer() << "\n";
        std::printf("remade %s\n", ReferencePath(name).c_str());
        return;
    }
    const KFrameImage expected = ReadFramePng(ReferencePath(name));
    if (expected.width != kWidth || expected.height != kHeight) {
        WriteFramePng(ArtifactPath(name + "-drawn.png"), drawn);
        FAIL() << name << ": no 640 x 480 reference frame at " << ReferencePath(name)
               << "; the frame drawn is at " << ArtifactPath(name + "-drawn.png")
               << "; remake the frames with: cmake --build build --target remake_reference_frames";
    }
    const KDifference d = Compare(expected, drawn);
    if (d.pixels > 0) {
        WriteFramePng(ArtifactPath(name + "-drawn.png"), drawn);
        WriteFramePng(ArtifactPath(name + "-difference.png"), DifferencePicture(expected, drawn));
        ADD_FAILURE() << name << ": " << d.pixels << " pixels differ from " << ReferencePath(name)
                      << ", all within (" << d.x1 << ", " << d.y1 << ") to (" << d.x2 << ", "
                      << d.y2 << "); the frame drawn and the differing pixels (red) are at "
                      << ArtifactPath(name + "-drawn.png") << " and "
                      << ArtifactPath(name + "-difference.png") << "; the frames were made by "
                      << RendererOfTheFrames() << ", this is " << ThisRenderer();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ReferenceFrames, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<KScreen>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
