#include "tests/scenes/slide/SlideTestData.h"

#include "platform/Paths.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

const unsigned kAnimalColours[5] = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00, 0xff00ff};

// An uncompressed 32-bit TGA of one colour, rows bottom first, pixels B, G, R, A.
void WriteSolidTga(const std::string& path, int width, int height, unsigned rgb, uint8_t alpha) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = static_cast<uint8_t>(width);
    bytes[13] = static_cast<uint8_t>(width >> 8);
    bytes[14] = static_cast<uint8_t>(height);
    bytes[15] = static_cast<uint8_t>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 8;
    for (int i = 0; i < width * height; ++i) {
        bytes.push_back(static_cast<uint8_t>(rgb));
        bytes.push_back(static_cast<uint8_t>(rgb >> 8));
        bytes.push_back(static_cast<uint8_t>(rgb >> 16));
        bytes.push_back(alpha);
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void WriteSolid(const char* relativePath, int width, int height, unsigned rgb, uint8_t alpha) {
    WriteSolidTga(MakeDataPath(relativePath), width, height, rgb, alpha);
}

} // namespace

unsigned TestAnimalColour(int animal) {
    return kAnimalColours[animal];
}

KSlideTestData::KSlideTestData() : savedExeFolder(g_exeFolder) {
    char pattern[] = "/tmp/pikabo-slide-XXXXXX";
    folder = mkdtemp(pattern);
    std::strncpy(g_exeFolder, folder.c_str(), kMaxPath - 1);
    WriteSolid("data\\gfx\\sliceg\\backslice.tga", 64, 64, kTestBackgroundColour, 255);
    // Panel, pointer arrow: fully transparent, so they never hide what the tests look at.
    WriteSolid("data\\gfx\\sliceg\\slicemenu.tga", 8, 8, 0, 0);
    WriteSolid("data\\gfx\\musicgame\\musicfleche.tga", 8, 8, 0, 0);
    WriteSolid("data\\gfx\\sliceg\\arrow.tga", 16, 16, 0xffffff, 255);
    const char* const animals[5] = {"abeille", "poule", "oisi", "hippo", "canard"};
    for (int i = 0; i < 5; ++i) {
        const std::string path = std::string("data\\gfx\\sliceg\\") + animals[i] + ".tga";
        WriteSolid(path.c_str(), kTestAnimalWidth, kTestAnimalHeight, kAnimalColours[i], 255);
    }
}

KSlideTestData::~KSlideTestData() {
    std::strncpy(g_exeFolder, savedExeFolder.c_str(), kMaxPath - 1);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

bool KSlideTestData::CopyRealSounds() {
    const char* const sounds[] = {"data\\audio\\slide.ogg", "data\\audio\\bonslide.ogg",
                                  "data\\audio\\beepslide.ogg", "data\\audio\\ingame01.ogg"};
    bool complete = true;
    for (const char* sound : sounds) {
        std::strncpy(g_exeFolder, savedExeFolder.c_str(), kMaxPath - 1);
        const std::string real = MakeDataPath(sound);
        std::strncpy(g_exeFolder, folder.c_str(), kMaxPath - 1);
        const std::filesystem::path copy = MakeDataPath(sound);
        std::error_code error;
        std::filesystem::create_directories(copy.parent_path(), error);
        std::filesystem::copy_file(real, copy, error);
        complete = complete && !error;
    }
    return complete;
}

void KSlideTestData::Remove(const char* relativePath) {
    std::filesystem::remove(MakeDataPath(relativePath));
}
