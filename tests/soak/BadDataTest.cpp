// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every file the game reads, missing, empty, cut in half or replaced by random bytes: the
// scenes that read it are entered from the menu, played a little and left again. A picture
// shows its loader's messages, a sound is silently absent, a music shows the Ogg message
// when it is not Ogg at all, a game without an essential picture goes back to the menu,
// and the pointer picture fails its load (the shell then ends the program).
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/KGameWindow.h"
#include "platform/Paths.h"
#include "scenes/menu/MainMenu.h"
#include "shell/MissingDriverPage.h"
#include "shell/Pointer.h"
#include "shell/Scene.h"
#include "tests/soak/SoakSupport.h"
#include "tests/support/LanguageScope.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;
using KDamage = KDataFolderCopy::KDamage;

namespace {

enum class KUse { Picture, SlideAnimal, Sample, Music, Pointer, DriverPage };

struct KDataFileUse {
    const char* file; // under data/
    KUse use;
    const char* scenes; // the scenes that read it, "menu" for the main menu
    const char* fails;  // the games that cannot start without it
};

// Read from the scenes' start routines and the shell.
const KDataFileUse kDataFiles[] = {
    {"audio/beepslide.ogg", KUse::Sample, "slide", ""},
    {"audio/bon.ogg", KUse::Sample, "memory music", ""},
    {"audio/bonslide.ogg", KUse::Sample, "memory slide", ""},
    {"audio/click1.ogg", KUse::Sample, "blocks memory music tictactoe", ""},
    {"audio/click2.ogg", KUse::Sample, "blocks memory", ""},
    {"audio/cow.ogg", KUse::Sample, "music", ""},
    {"audio/dog.ogg", KUse::Sample, "music", ""},
    {"audio/frog.ogg", KUse::Sample, "music", ""},
    {"audio/gagnebloc.ogg", KUse::Sample, "blocks tictactoe", ""},
    {"audio/ingame01.ogg", KUse::Music, "slide music", ""},
    {"audio/ingame02.ogg", KUse::Music, "blocks", ""},
    {"audio/ingame03.ogg", KUse::Music, "memory taquin tictactoe", ""},
    {"audio/mauvais.ogg", KUse::Sample, "music", ""},
    {"audio/memorygagne.ogg", KUse::Sample, "taquin tictactoe", ""},
    {"audio/musicintro.ogg", KUse::Music, "menu", ""},
    {"audio/pig.ogg", KUse::Sample, "music", ""},
    {"audio/sheep.ogg", KUse::Sample, "music", ""},
    {"audio/slide.ogg", KUse::Sample, "slide taquin", ""},
    {"audio/win.ogg", KUse::Sample, "tictactoe", ""},
    {"gfx/arrow.tga", KUse::Pointer, "", ""},
    {"gfx/backstars.tga", KUse::Picture, "menu taquin tictactoe", ""},
    {"gfx/blocgame/animals.tga", KUse::Picture, "blocks", "blocks"},
    {"gfx/blocgame/bcks.tga", KUse::Picture, "blocks", "blocks"},
    {"gfx/blocgame/select.tga", KUse::Picture, "blocks", ""},
    {"gfx/maingames.tga", KUse::Picture, "menu", ""},
    {"gfx/memory/back.tga", KUse::Picture, "memory", "memory"},
    {"gfx/memory/cartes.tga", KUse::Picture, "memory", ""},
    {"gfx/memory/logo.tga", KUse::Picture, "memory", ""},
    {"gfx/mistery.tga", KUse::Picture, "memory music", ""},
    {"gfx/musicgame/animals.tga", KUse::Picture, "music tictactoe", ""},
    {"gfx/musicgame/bkzik.tga", KUse::Picture, "music", ""},
    {"gfx/musicgame/musicfleche.tga", KUse::Picture, "music slide", ""},
    {"gfx/musicgame/musiclogo.tga", KUse::Picture, "music", ""},
    {"gfx/musicgame/puzzles.tga", KUse::Picture, "blocks memory music", "memory"},
    {"gfx/sliceg/abeille.tga", KUse::SlideAnimal, "slide", "slide"},
    {"gfx/sliceg/arrow.tga", KUse::Picture, "slide", "slide"},
    {"gfx/sliceg/backslice.tga", KUse::Picture, "slide", ""},
    {"gfx/sliceg/canard.tga", KUse::SlideAnimal, "slide", "slide"},
    {"gfx/sliceg/hippo.tga", KUse::SlideAnimal, "slide", "slide"},
    {"gfx/sliceg/oisi.tga", KUse::SlideAnimal, "slide", "slide"},
    {"gfx/sliceg/poule.tga", KUse::SlideAnimal, "slide", "slide"},
    {"gfx/sliceg/slicemenu.tga", KUse::Picture, "slide taquin tictactoe", "slide"},
    {"gfx/taquin/corner.tga", KUse::Picture, "tictactoe", ""},
    {"gfx/taquin/cornerdog.tga", KUse::Picture, "tictactoe", ""},
    {"gfx/taquin/taq1.tga", KUse::Picture, "taquin", ""},
    {"gfx/taquin/taq1win.tga", KUse::Picture, "taquin", ""},
    {"page1.jpg", KUse::DriverPage, "", ""},
    // The driver page in each language, shown with that language's texts.
    {"de/page1.jpg", KUse::DriverPage, "", ""},
    {"es/page1.jpg", KUse::DriverPage, "", ""},
    {"fr/page1.jpg", KUse::DriverPage, "", ""},
    {"it/page1.jpg", KUse::DriverPage, "", ""},
    {"nl/page1.jpg", KUse::DriverPage, "", ""},
    {"pt_BR/page1.jpg", KUse::DriverPage, "", ""},
};

// Keeps the test names' parameter readable.
void PrintTo(const KDataFileUse& use, std::ostream* out) {
    *out << use.file;
}

std::set<std::string> Words(const char* list) {
    std::istringstream in(list);
    std::set<std::string> words;
    for (std::string w; in >> w;) {
        words.insert(w);
    }
    return words;
}

std::string Describe(const std::vector<KRecordedMessage>& messages) {
    std::string all;
    for (const KRecordedMessage& m : messages) {
        all += "\n  [" + m.title + "] " + m.text;
    }
    return all.empty() ? " (none)" : all;
}

uint32_t g_fakeTime = 0;
uint32_t FakeTime() {
    return g_fakeTime += 15;
}

// Runs the menu, enters each of the given games through its item, plays it a little and
// leaves it with Escape. Expects each game to start unless it is in `fails`.
class KSceneWalk {
  public:
    KSceneWalk() { SetScriptedInput(&input); }
    ~KSceneWalk() { SetScriptedInput(nullptr); }

    void Run(const std::set<std::string>& games, const std::set<std::string>& fails) {
        ASSERT_TRUE(LoadPointer());
        StartMainMenu();
        Wander(10);
        for (const KMenuGame& game : g_menuGames) {
            if (games.count(game.name) == 0) {
                continue;
            }
            ClickMenuItem(game, input);
            if (fails.count(game.name) != 0) {
                EXPECT_EQ(g_frameRoutine, MainMenuFrame) << game.name << " started anyway";
                Wander(5);
                continue;
            }
            ASSERT_EQ(g_frameRoutine, game.frame) << game.name << " did not start";
            for (int i = 0; i < 60; ++i) {
                player.Play(input, 0);
                RunMainLoopPass();
            }
            PressEscape(input);
            EXPECT_EQ(g_frameRoutine, MainMenuFrame) << "Escape did not leave " << game.name;
            Wander(5);
        }
        EndMainMenu();
        FreePointer();
        g_frameRoutine = nullptr;
    }

  private:
    // The pointer moves in the menu without pressing.
    void Wander(int passes) {
        for (int i = 0; i < passes; ++i) {
            input.mouseX = 260 + i;
            input.mouseY = 60;
            input.buttonDown = false;
            RunMainLoopPass();
        }
    }

    KInputSnapshot input;
    KRandomPlayer player{9};
};

class BadDataTest : public ::testing::TestWithParam<std::tuple<KDataFileUse, KDamage>> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.IsReady());
        g_minFrameTime = 0;
        SetTickSource(FakeTime);
        InstallRecorders();
    }
    void TearDown() override {
        SetTickSource(nullptr);
        g_minFrameTime = 14;
    }

    KOffscreenGl gl;
    KDataFolderCopy data;
};

TEST(BadDataFiles, TableNamesEveryFileTheGameCanRead) {
    const fs::path real = KDataFolderCopy::RealData();
    std::set<std::string> listed;
    for (const KDataFileUse& use : kDataFiles) {
        listed.insert(use.file);
    }
    for (const auto& entry : fs::recursive_directory_iterator(real)) {
        const std::string relative = fs::relative(entry.path(), real).generic_string();
        // The help pages are opened by the browser, never read by the game.
        if (entry.is_regular_file() && relative.rfind("help/", 0) != 0) {
            EXPECT_EQ(listed.count(relative), 1u) << relative << " is read but not damaged";
        }
    }
}

TEST_P(BadDataTest, DamagedFileHasItsOutcome) {
    const auto& [use, damage] = GetParam();
    data.Damage(use.file, damage);
    const std::string path = MakeDataPath((std::string("data/") + use.file).c_str());
    InstallRecorders();

    if (use.use == KUse::Pointer) {
        EXPECT_FALSE(LoadPointer());
        FreePointer();
    } else if (use.use == KUse::DriverPage) {
        // "fr/page1.jpg" is the page the game shows in French.
        const std::string file = use.file;
        const size_t folder = file.find('/');
        KLanguageScope language(folder == std::string::npos ? "en"
                                                            : file.substr(0, folder).c_str());
        KInputSnapshot click;
        click.mouseX = 100;
        click.mouseY = 100;
        click.buttonDown = true;
        SetScriptedInput(&click);
        EXPECT_FALSE(ShowMissingDriverPage());
        SetScriptedInput(nullptr);
    } else {
        KSceneWalk().Run(Words(use.scenes), Words(use.fails));
    }

    const std::vector<KRecordedMessage>& messages = RecordedMessages();
    SCOPED_TRACE("messages:" + Describe(messages));
    switch (use.use) {
    case KUse::Sample:
        EXPECT_TRUE(messages.empty()) << "a damaged sound is silent";
        break;
    case KUse::Music:
        if (damage == KDamage::Missing) {
            EXPECT_TRUE(messages.empty()) << "missing music is silent";
        }
        if (damage == KDamage::Empty || damage == KDamage::Stub || damage == KDamage::RandomBytes) {
            EXPECT_FALSE(messages.empty()) << "no Ogg message";
        }
        for (const KRecordedMessage& m : messages) {
            EXPECT_EQ(m.title, "error");
            EXPECT_EQ(m.text, "error could not detect ogg file");
        }
        break;
    case KUse::Picture:
    case KUse::SlideAnimal:
    case KUse::Pointer:
    case KUse::DriverPage: {
        // Without its own picture, a language shows the English page.
        if (use.use == KUse::DriverPage && damage == KDamage::Missing &&
            std::string(use.file).find('/') != std::string::npos) {
            EXPECT_TRUE(messages.empty()) << "the English page stands in for a missing one";
            break;
        }
        if (damage != KDamage::Truncated || use.use != KUse::DriverPage) {
            EXPECT_FALSE(messages.empty()) << "the loader said nothing";
        }
        bool sawSlideMessage = false;
        for (const KRecordedMessage& m : messages) {
            if (m.title == "Missing file" && m.text == "Missing animals graphics") {
                sawSlideMessage = true;
                continue;
            }
            EXPECT_TRUE(m.title == path || m.text == path)
                << "[" << m.title << "] " << m.text << " does not name " << path;
        }
        EXPECT_EQ(sawSlideMessage, use.use == KUse::SlideAnimal);
        break;
    }
    }
}

std::string CaseName(const ::testing::TestParamInfo<BadDataTest::ParamType>& info) {
    std::string name = std::get<0>(info.param).file;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name + "_" + DamageName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryFile, BadDataTest,
                         ::testing::Combine(::testing::ValuesIn(kDataFiles),
                                            ::testing::Values(KDamage::Missing, KDamage::Empty,
                                                              KDamage::Truncated, KDamage::Stub,
                                                              KDamage::RandomBytes)),
                         CaseName);

// Music cut inside its headers, just after them, or a good way into the sound: the feeding
// thread meets the cut (a short read or a broken page) again and again and starts over each
// time; the scene plays on and leaves cleanly, its thread stopped. Runs on the sound
// driver's own clock, so it takes real time.
class CutMusicTest : public ::testing::TestWithParam<size_t> {};

TEST_P(CutMusicTest, StartsOverAtTheCutAndLeavesCleanly) {
    KOffscreenGl gl;
    ASSERT_TRUE(gl.IsReady());
    g_minFrameTime = 0;
    KDataFolderCopy data;
    data.CutTo("audio/ingame03.ogg", GetParam());
    InstallRecorders();
    KInputSnapshot input;
    SetScriptedInput(&input);
    ASSERT_TRUE(LoadPointer());
    StartMainMenu();
    const KMenuGame& taquin = *FindMenuGame("taquin");
    ClickMenuItem(taquin, input);
    EXPECT_EQ(g_frameRoutine, taquin.frame);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < until) {
        RunMainLoopPass();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    PressEscape(input);
    EXPECT_EQ(g_frameRoutine, MainMenuFrame);
    EndMainMenu();
    FreePointer();
    g_frameRoutine = nullptr;
    SetScriptedInput(nullptr);
    g_minFrameTime = 14;
    for (const KRecordedMessage& m : RecordedMessages()) {
        EXPECT_EQ(m.text, "error could not detect ogg file") << m.title;
    }
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutMusicTest, ::testing::Values(3000, 24000, 120000));

// The same walk through every game on intact data: nothing to report.
TEST(BadDataBaseline, IntactDataShowsNoMessage) {
    KOffscreenGl gl;
    ASSERT_TRUE(gl.IsReady());
    g_minFrameTime = 0;
    KDataFolderCopy data;
    InstallRecorders();
    KSceneWalk().Run(Words("slide music memory blocks taquin tictactoe"), {});
    EXPECT_TRUE(RecordedMessages().empty()) << Describe(RecordedMessages());
    g_minFrameTime = 14;
}

} // namespace
