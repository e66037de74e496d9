// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The data part of the copyright file (resources/copyright/data-files.dep5) and the REUSE
// file (.reuse/dep5), both written by the data generator from what it used for each file,
// name every file of data/ and every generated file of resources/ one by one: a file the
// generator did not make (one copied in by hand) has no entry, and no pattern may cover it.
// PIKABO_CHECK_ROOT points the checks at another tree, a scratch copy with such a file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path Root() {
    const char* other = std::getenv("PIKABO_CHECK_ROOT");
    return other && *other ? fs::path(other) : fs::path(PIKABO_SOURCE_DIR);
}

const fs::path kSource = Root();

// The generated files outside data/: the start-up picture and the icons.
const char* const kGeneratedResources[] = {"resources/dialog.tga",  "resources/icon.tga",
                                           "resources/icon-32.png", "resources/icon-48.png",
                                           "resources/icon-64.png", "resources/icon-128.png",
                                           "resources/icon-256.png"};

struct KParagraph {
    std::vector<std::string> files;
    std::string copyright;
    std::string license;
};

// Paragraphs are separated by blank lines; a line starting with a space continues the
// field above it.
std::vector<KParagraph> ReadParagraphs(const fs::path& path) {
    std::ifstream in(path);
    std::vector<KParagraph> paragraphs;
    std::string line, field;
    bool open = false;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t") == std::string::npos) {
            open = false;
            continue;
        }
        if (!open) {
            paragraphs.emplace_back();
            open = true;
        }
        KParagraph& p = paragraphs.back();
        std::string value = line;
        if (line[0] != ' ') {
            const size_t colon = line.find(':');
            field = line.substr(0, colon);
            value = colon == std::string::npos ? "" : line.substr(colon + 1);
        }
        if (field == "Files") {
            std::istringstream words(value);
            for (std::string w; words >> w;)
                p.files.push_back(w);
        } else if (field == "Copyright") {
            p.copyright += value;
        } else if (field == "License") {
            p.license += value;
        }
    }
    return paragraphs;
}

// A Files pattern: '*' stands for any run of characters, '/' included, '?' for one.
bool Matches(const std::string& pattern, const std::string& path) {
    size_t p = 0, s = 0, star = std::string::npos, resume = 0;
    while (s < path.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == path[s])) {
            ++p;
            ++s;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = s;
        } else if (star != std::string::npos) {
            p = star + 1;
            s = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

TEST(DataCopyright, PatternsMatchAsTheCopyrightFormatSays) {
    struct Case {
        const char* pattern;
        const char* path;
        bool matches;
    };
    const Case cases[] = {
        {"data/*", "data/gfx/sliceg/oisi.tga", true}, // '*' crosses folders
        {"data/help/*.jpg", "data/help/menu.jpg", true},
        {"data/help/*.jpg", "data/help/index.html", false},
        {"resources/icon-*.png", "resources/icon-256.png", true},
        {"resources/icon-*.png", "resources/icon.tga", false},
        {"data/audio/dog.ogg", "data/audio/dog.ogg", true},
        {"data/audio/dog.ogg", "data/audio/dog.ogg.bak", false},
        {"data/audio/?og.ogg", "data/audio/dog.ogg", true},
        {"data/gfx/taquin/*", "data/gfx/sliceg/arrow.tga", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Matches(c.pattern, c.path), c.matches) << c.pattern << " / " << c.path;
}

std::vector<std::string> DataFiles() {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "data"))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), kSource).generic_string());
    for (const char* generated : kGeneratedResources)
        files.push_back(generated);
    return files;
}

bool IsPattern(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

class DataCopyrightFile : public ::testing::Test {
  protected:
    void SetUp() override {
        paragraphs = ReadParagraphs(kSource / "resources" / "copyright" / "data-files.dep5");
        ASSERT_FALSE(paragraphs.empty()) << "no data-files.dep5, or no paragraph in it";
    }
    std::vector<KParagraph> paragraphs;
};

// Each data file by its own name: a pattern would also cover a file the generator never
// made, whose holders nobody wrote down.
TEST_F(DataCopyrightFile, NamesEveryDataFileByItself) {
    std::set<std::string> named;
    for (const KParagraph& p : paragraphs)
        for (const std::string& name : p.files) {
            EXPECT_FALSE(IsPattern(name)) << name << ": a pattern, not a file the generator made";
            EXPECT_TRUE(named.insert(name).second) << name << " is named twice";
            EXPECT_TRUE(fs::is_regular_file(kSource / name))
                << name << " is named but is not there: run the generator's copyright step";
        }
    const std::vector<std::string> files = DataFiles();
    EXPECT_GT(files.size(), std::size(kGeneratedResources));
    for (const std::string& file : files)
        EXPECT_EQ(named.count(file), 1u)
            << file << " is not accounted for by the data generator: make it with "
            << "tools/datagen (which records what it is made of) or remove it";
}

// The REUSE file carries the same entries; its hand-kept part may use patterns, but none of
// them may reach a data file.
TEST(DataReuseFile, NamesEveryDataFileByItselfAndNoPatternCoversOne) {
    const std::vector<KParagraph> reuse = ReadParagraphs(kSource / ".reuse" / "dep5");
    ASSERT_FALSE(reuse.empty()) << "no .reuse/dep5, or no paragraph in it";
    for (const std::string& file : DataFiles()) {
        int exact = 0;
        for (const KParagraph& p : reuse)
            for (const std::string& name : p.files) {
                exact += name == file;
                EXPECT_FALSE(IsPattern(name) && Matches(name, file))
                    << name << " in .reuse/dep5 covers " << file;
            }
        EXPECT_EQ(exact, 1) << file << " is not named once in .reuse/dep5";
    }
}

TEST_F(DataCopyrightFile, EveryParagraphHasHoldersAndKnownLicences) {
    const std::set<std::string> known{"GPL-3+",  "GPL-3", "GPL-2+", "Apache-2.0",
                                      "OFL-1.1", "MIT",   "CC0-1.0"};
    for (const KParagraph& p : paragraphs) {
        const std::string first = p.files.empty() ? "(no Files)" : p.files.front();
        SCOPED_TRACE(first);
        EXPECT_FALSE(p.files.empty());
        EXPECT_NE(p.copyright.find_first_not_of(' '), std::string::npos) << "no Copyright";
        std::istringstream words(p.license);
        int names = 0;
        for (std::string w; words >> w;) {
            if (w == "and" || w == "or")
                continue;
            ++names;
            EXPECT_EQ(known.count(w), 1u) << "unknown licence " << w;
        }
        EXPECT_GT(names, 0) << "no License";
    }
}

} // namespace
