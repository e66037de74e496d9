// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A data file replaced by something that is not a regular file: a FIFO, a folder, a link to
// a device, a file nobody may read, a loop of links. Every reader (pictures, the JPEG page,
// samples, music) takes it for a missing file, with its own message, and none of them hangs:
// each read runs on a thread of its own and fails its case when it has not returned in time.
#include "audio/KAudioTrack.h"
#include "graphics/Image.h"
#include "graphics/SystemPicture.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr auto kTimeLimit = std::chrono::seconds(10);

struct KReader {
    const char* label;
    const char* file; // the data file it is given, as the game names it
    // Reads the path as the game does; true when it took the file as loaded.
    std::function<bool(const char* path)> read;
    // The box it shows for a missing file (title, then the path as text), if any.
    const char* missingTitle;
};

struct KOddFile {
    const char* label;
    // Puts the odd thing at the path; false when this environment cannot make the case.
    bool (*make)(const fs::path& path);
};

bool MakeFifo(const fs::path& path) {
    return mkfifo(path.c_str(), 0600) == 0;
}
bool MakeFolder(const fs::path& path) {
    return fs::create_directory(path);
}
bool MakeDeviceLink(const fs::path& path) {
    fs::create_symlink("/dev/zero", path);
    return true;
}
// The owner of a file may always change its mode back, and root reads it anyway: the case
// exists only for an ordinary user.
bool MakeUnreadable(const fs::path& path) {
    if (geteuid() == 0) {
        return false;
    }
    int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0000);
    const bool made = fd >= 0 && write(fd, "pihs", 4) == 4;
    close(fd);
    return made;
}
bool MakeLinkLoop(const fs::path& path) {
    fs::create_symlink(path.filename().string() + ".other", path);
    fs::create_symlink(path.filename(), path.string() + ".other");
    return true;
}

void PrintTo(const KReader& reader, std::ostream* out) {
    *out << reader.label;
}
void PrintTo(const KOddFile& odd, std::ostream* out) {
    *out << odd.label;
}

const KReader kReaders[] = {
    {"Picture", "gfx/memory/back.tga", [](const char* path) { return bool(ReadTgaFile(path)); },
     "Could not open file"},
    {"JpegPage", "page1.jpg", [](const char* path) { return bool(LoadSystemPicture(path)); },
     "file not found"},
    {"OggSample", "audio/click1.ogg",
     [](const char* path) {
         KAudioTrack track;
         return track.LoadSample(path, 80, false);
     },
     nullptr},
    {"WaveSample", "audio/click1.wav",
     [](const char* path) {
         KAudioTrack track;
         return track.LoadSample(path, 80, false);
     },
     nullptr},
    {"Music", "audio/ingame03.ogg",
     [](const char* path) {
         KAudioTrack track;
         return track.LoadStream(path);
     },
     nullptr},
};

const KOddFile kOddFiles[] = {
    {"Fifo", MakeFifo},
    {"Folder", MakeFolder},
    {"LinkToDevZero", MakeDeviceLink},
    {"Unreadable", MakeUnreadable},
    {"LinkLoop", MakeLinkLoop},
};

class OddFileTest : public ::testing::TestWithParam<std::tuple<KReader, KOddFile>> {
  protected:
    void SetUp() override {
        InstallRecorders();
        mixer = InstallManualDevice();
        char pattern[] = "/tmp/pikabo-odd-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        CloseSoundOutput();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::shared_ptr<KSoundMixer> mixer;
    fs::path folder;
};

// Lets a reader that is stuck opening or reading a FIFO go: a writer comes and leaves.
void FreeAStuckReader(const fs::path& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
        close(fd);
    }
}

TEST_P(OddFileTest, ReadsAsAMissingFileWithoutWaiting) {
    const auto& [reader, odd] = GetParam();
    const fs::path path = folder / reader.file;
    fs::create_directories(path.parent_path());
    if (!odd.make(path)) {
        GTEST_SKIP() << "this environment cannot make " << odd.label << " (root reads all)";
    }
    std::packaged_task<bool()> read([&reader, &path] { return reader.read(path.c_str()); });
    std::future<bool> loaded = read.get_future();
    std::thread worker(std::move(read));
    const bool returned = loaded.wait_for(kTimeLimit) == std::future_status::ready;
    if (!returned) {
        FreeAStuckReader(path);
    }
    worker.join();
    ASSERT_TRUE(returned) << reader.label << " still reading " << odd.label << " after "
                          << kTimeLimit.count() << " s";
    EXPECT_FALSE(loaded.get());
    std::vector<std::pair<std::string, std::string>> expected;
    if (reader.missingTitle != nullptr) {
        expected.emplace_back(reader.missingTitle, path.string());
    }
    std::vector<std::pair<std::string, std::string>> shown;
    for (const KRecordedMessage& m : RecordedMessages()) {
        shown.emplace_back(m.title, m.text);
    }
    EXPECT_EQ(shown, expected);
}

INSTANTIATE_TEST_SUITE_P(EveryReader, OddFileTest,
                         ::testing::Combine(::testing::ValuesIn(kReaders),
                                            ::testing::ValuesIn(kOddFiles)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).label) + "_" +
                                    std::get<1>(info.param).label;
                         });

} // namespace
