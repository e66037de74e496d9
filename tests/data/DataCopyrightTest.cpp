// The data part of the copyright file (resources/copyright/data-files.dep5, written by the
// data generator) names every file of data/ and every generated file of resources/, and
// each of its paragraphs carries the fields and licence names the assembled file needs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = PIKABO_SOURCE_DIR;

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

class DataCopyrightFile : public ::testing::Test {
  protected:
    void SetUp() override {
        paragraphs = ReadParagraphs(kSource / "resources" / "copyright" / "data-files.dep5");
        ASSERT_FALSE(paragraphs.empty()) << "no data-files.dep5, or no paragraph in it";
    }
    bool Covered(const std::string& path) const {
        for (const KParagraph& p : paragraphs)
            for (const std::string& pattern : p.files)
                if (Matches(pattern, path))
                    return true;
        return false;
    }
    std::vector<KParagraph> paragraphs;
};

TEST_F(DataCopyrightFile, EveryDataFileHasAnEntry) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "data")) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        const std::string path = fs::relative(entry.path(), kSource).generic_string();
        EXPECT_TRUE(Covered(path)) << path << " has no Files pattern";
    }
    EXPECT_GT(files, 0);
    for (const char* generated : {"resources/dialog.tga", "resources/icon.tga",
                                  "resources/icon-32.png", "resources/icon-256.png"}) {
        EXPECT_TRUE(fs::exists(kSource / generated)) << generated;
        EXPECT_TRUE(Covered(generated)) << generated << " has no Files pattern";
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
