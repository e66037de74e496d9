// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Loading pictures: the TGA reader and its conversion, the JPEG decoder, texture sizing and
// the refusals of hostile or unsupported files.
#include "tests/graphics/TestPictures.h"

#include "platform/KGameWindow.h"

#include <GL/gl.h>
#include <cstring>

namespace {

// Reads from the picture's kept pixels, so the picture must have been loaded with its pixels kept;
// otherwise GetPixels is null. Rows are a texture width apart, not a picture width: in a 3 x 2
// picture held in a 4 x 4 texture, texel (0, 1) starts at byte 16.
KRgba Texel(const KGraphic& picture, int x, int y) {
    const uint8_t* p = picture.GetPixels() + 4 * (y * int(picture.GetTextureWidth()) + x);
    return {p[0], p[1], p[2], p[3]};
}

KRgba Flat(int, int) {
    return {200, 100, 50, 255};
}

// Asks about whichever texture is bound to GL_TEXTURE_2D, not about a given picture. Callers rely
// on the picture they loaded last still being bound.
GLint BoundTextureParameter(GLenum name) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// prefix tells whether the four bytes "pihs" stand before the TGA header, which moves every header
// offset up by four.
struct TgaCase {
    int bitsPerPixel;
    bool prefix;
};

class TgaLoad : public GraphicsTest, public ::testing::WithParamInterface<TgaCase> {};

// Stored rows, bottom P Q R then top S T U, written out byte by byte.
KBytes RowOrderFile(int bitsPerPixel, bool prefix) {
    // The bytes are laid out here without MakeTga, so a wrong row or channel order in that helper
    // could not cancel out the same mistake in the reader.
    KBytes file;
    if (prefix) {
        file = {'p', 'i', 'h', 's'};
    }
    // Byte 2 is the image type, 2 for uncompressed true colour. Width 3 and height 2 follow from
    // byte 12 as two-byte values, low byte first, then the depth. The zero in the last byte means
    // the bottom row is stored first.
    const KBytes header = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, uint8_t(bitsPerPixel),
                           0};
    file.insert(file.end(), header.begin(), header.end());
    for (uint8_t pixel = 0; pixel < 6; ++pixel) {
        // The bases run 10, 60, 110, 160, 210, and the last, 260, wraps to 4. The test computes
        // its expected values with the same cast, so pixel 5 is 4, 14, 24, 34 on both sides.
        const uint8_t base = uint8_t(10 + 50 * pixel); // B, G, R, A = base, +10, +20, +30
        for (int channel = 0; channel < bitsPerPixel / 8; ++channel) {
            file.push_back(uint8_t(base + 10 * channel));
        }
    }
    return file;
}

// Runs once for each depth, with and without the prefix. The picture is 3 x 2 in a 4 x 4 texture,
// small enough to check both the picture's texels and all the padding around them.
TEST_P(TgaLoad, TopRowFirstChannelsSwappedPaddingZero) {
    const TgaCase c = GetParam();
    KGraphic picture;
    ASSERT_TRUE(Load(picture, "rows.tga", RowOrderFile(c.bitsPerPixel, c.prefix), true));
    EXPECT_TRUE(RecordedPairs().empty());
    EXPECT_EQ(picture.GetWidth(), 3);
    EXPECT_EQ(picture.GetHeight(), 2);
    ASSERT_EQ(picture.GetTextureWidth(), 4);
    ASSERT_EQ(picture.GetTextureHeight(), 4);
    // The file's pixel n has B = 10 + 50n; the top row S T U is pixels 3 to 5.
    auto expected = [&](int n) {
        const uint8_t base = uint8_t(10 + 50 * n);
        // Blue is stored first in the file and red first in the texture, so the base value ends up
        // in the third place. A 24-bit file has no alpha, and its texels come out opaque.
        return KRgba{uint8_t(base + 20), uint8_t(base + 10), base,
                     c.bitsPerPixel == 32 ? uint8_t(base + 30) : uint8_t(255)};
    };
    // The file's first three pixels are the bottom row and must land in texture row 1, while
    // pixels 3 to 5 go to row 0.
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(Texel(picture, x, 0), expected(3 + x)) << "top row, x " << x;
        EXPECT_EQ(Texel(picture, x, 1), expected(x)) << "bottom row, x " << x;
    }
    // Pixel 0 of the 32-bit file is the bytes 10, 20, 30, 40.
    if (c.bitsPerPixel == 32) {
        EXPECT_EQ(Texel(picture, 0, 1), (KRgba{30, 20, 10, 40}));
    }
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Column 3 and rows 2 and 3 lie outside the picture. They must be zero in alpha too,
            // not just black.
            if (x >= 3 || y >= 2) {
                EXPECT_EQ(Texel(picture, x, y), (KRgba{0, 0, 0, 0})) << x << "," << y;
            }
        }
    }
}

// Only 24 and 32 bits are pictures; any other depth, under 24 or above, is refused with
// "Non supported Format" naming the file, and no texture is made.
TEST_F(GraphicsTest, DepthsOtherThan24And32AreRefused) {
    // The depths next to 24 and 32 are here because a range check or a division by eight could let
    // them through: 25 / 8 and 31 / 8 both give 3 bytes. 255 is the most the one-byte field can
    // hold.
    const struct {
        int bitsPerPixel;
        bool loads;
    } cases[] = {{0, false},  {8, false},  {16, false}, {23, false}, {24, true},
                 {25, false}, {31, false}, {32, true},  {33, false}, {40, false},
                 {48, false}, {64, false}, {255, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bitsPerPixel << " bits");
        // Enough pixel bytes for any of the depths, so only the depth decides.
        KBytes file = MakeTga(2, 2, 24, Flat);
        // Byte 16 of the header is the depth. Only that byte is changed, so the header still says
        // 2 x 2.
        file[16] = uint8_t(c.bitsPerPixel);
        // After the 18-byte header there is room for four pixels of 32 bytes each, 128 bytes,
        // which covers even 255 bits a pixel.
        file.resize(18 + 2 * 2 * 32, 0x40);
        // Starts the case with no recorded messages, so the exact comparisons below see only what
        // this load reported.
        InstallRecorders();
        KGraphic picture;
        const std::string path = scratch.Write("depth.tga", file);
        EXPECT_EQ(picture.LoadPicture(path.c_str(), true, true, true), c.loads);
        if (c.loads) {
            EXPECT_TRUE(RecordedPairs().empty());
            EXPECT_EQ(picture.GetWidth(), 2);
        } else {
            EXPECT_EQ(RecordedPairs(), (KMessages{{"Non supported Format", path}}));
            EXPECT_EQ(picture.GetWidth(), 0);
            EXPECT_EQ(picture.GetTextureName(), 0u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, TgaLoad,
                         ::testing::Values(TgaCase{24, false}, TgaCase{24, true},
                                           TgaCase{32, false}, TgaCase{32, true}));

// An image ID (as image editors write) lies between the header and the pixels, which start
// after it; a file without one reads from byte 18 as before.
TEST_F(GraphicsTest, ImageIdIsSkipped) {
    // Red is 1, 41, 81, 121 or 161, green 2, 32 or 62, blue at most 11 and alpha 200. None of
    // these is 0x5A, the byte that fills the ID, so an ID byte taken for a pixel always shows.
    auto colour = [](int x, int y) {
        return KRgba{uint8_t(40 * x + 1), uint8_t(30 * y + 2), uint8_t(x * y + 3), uint8_t(200)};
    };
    // The ID length is a single byte, so 255 is its largest value and 0 means there is no ID.
    const struct {
        int idLength, bitsPerPixel;
        bool prefix;
    } cases[] = {{0, 24, false}, {50, 24, false}, {50, 32, true}, {255, 32, false}, {1, 24, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ID of " << c.idLength << " bytes, " << c.bitsPerPixel
                                        << " bits" << (c.prefix ? ", prefix" : ""));
        KBytes file = MakeTga(5, 3, c.bitsPerPixel, colour, c.prefix);
        const size_t header = c.prefix ? 4 : 0;
        // The length is the header's first byte, which is byte 4 of the file when the prefix is
        // there. The ID itself then goes in at byte 22 instead of 18.
        file[header] = uint8_t(c.idLength);
        // An ID that would pass for pixels if it were read as such.
        file.insert(file.begin() + header + 18, size_t(c.idLength), uint8_t(0x5A));
        KGraphic picture;
        ASSERT_TRUE(Load(picture, "id.tga", file, true));
        EXPECT_TRUE(RecordedPairs().empty());
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                KRgba expected = colour(x, y);
                expected.a = c.bitsPerPixel == 32 ? expected.a : 255;
                ASSERT_EQ(Texel(picture, x, y), expected) << x << "," << y;
            }
        }
    }
}

// The reader is chosen by the file's own name: ".tga" in a folder's name does not make a
// JPEG a TGA file.
TEST_F(GraphicsTest, ReaderIsChosenByTheFilesOwnName) {
    const KBytes jpeg = MakeJpeg(8, 8, Flat);
    const KBytes tga = MakeTga(8, 8, 24, Flat);
    // Each name is paired with the bytes its reader must accept, so choosing the wrong reader
    // makes the load fail. The last case shows that ".tga" need not end the name: "arrow.tga.bak"
    // is still read as TGA.
    const struct {
        const char* name;
        const KBytes& bytes;
    } cases[] = {{"games.tga/page1.jpg", jpeg},
                 {"opt/x.tga.d/page1.jpg", jpeg},
                 {"pics.jpg/arrow.tga", tga},
                 {"arrow.tga.bak", tga}};
    for (const auto& c : cases) {
        KGraphic picture;
        EXPECT_TRUE(Load(picture, c.name, c.bytes)) << c.name;
        EXPECT_EQ(picture.GetWidth(), 8) << c.name;
    }
    EXPECT_TRUE(RecordedPairs().empty());
}

// The texture of a picture that does not keep its pixels is written strip by strip; it holds
// exactly the texels a whole conversion gives, padding included.
TEST_F(GraphicsTest, StripsGiveTheSameTextureAsAWholeConversion) {
    auto noise = [](int x, int y) {
        return KRgba{uint8_t(x * 7 + y * 3), uint8_t(x ^ y), uint8_t(y * 5), uint8_t(x + y)};
    };
    // The sizes leave padding on the right, below or on both sides: 1030 x 3 is nearly all padding
    // below, and 2 x 300 nearly all on the right. The rectangle case has no padding, and the JPEG
    // sends the other reader through the same path.
    const struct {
        const char* name;
        KBytes bytes;
        bool rectangle;
    } cases[] = {{"small.tga", MakeTga(3, 2, 24, noise), false},
                 {"page.tga", MakeTga(640, 480, 32, noise, true), false},
                 {"wide.tga", MakeTga(1030, 3, 24, noise), false},
                 {"tall.tga", MakeTga(2, 300, 32, noise), false},
                 {"odd.tga", MakeTga(300, 500, 32, noise), true},
                 {"page.jpg", MakeJpeg(100, 60, noise), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This setting is shared by all pictures, so it has to be made before both loads for them
        // to use the same target.
        KGameWindow::SetTextureRectangle(c.rectangle);
        const GLenum target = c.rectangle ? 0x84F5 : GL_TEXTURE_2D;
        KGraphic whole;
        const bool wholeLoaded = Load(whole, c.name, c.bytes, true);
        KGraphic strips;
        const bool stripsLoaded = Load(strips, c.name, c.bytes, false);
        // Put back before the first assertion, because ASSERT leaves the test at once and would
        // otherwise carry the rectangle setting into later tests.
        KGameWindow::SetTextureRectangle(false);
        ASSERT_TRUE(wholeLoaded && stripsLoaded);
        ASSERT_EQ(strips.GetTextureWidth(), whole.GetTextureWidth());
        ASSERT_EQ(strips.GetTextureHeight(), whole.GetTextureHeight());
        const size_t bytes = size_t(whole.GetTextureWidth()) * size_t(whole.GetTextureHeight()) * 4;
        // Filled with a value that is not zero, so texels the read-back leaves unwritten cannot
        // pass for correct zero padding.
        std::vector<uint8_t> uploaded(bytes, 0xEE);
        glBindTexture(target, strips.GetTextureName());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(target, 0, GL_RGBA, GL_UNSIGNED_BYTE, uploaded.data());
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // Compares the texture as the driver holds it with the pixels the other picture kept in
        // memory, over the full texture size and not just the picture's part.
        EXPECT_TRUE(std::equal(uploaded.begin(), uploaded.end(), whole.GetPixels()));
    }
}

// The longer side decides: 257 x 1 needs 512, 1 x 256 fits 256 exactly, and 640 x 480 needs 1024.
// Below 4 the side stays at 4, so 1 x 1 still gives 4 x 4.
TEST_F(GraphicsTest, TextureIsTheSmallestSquarePowerOfTwoFromFour) {
    const struct {
        int width, height, side;
    } cases[] = {{640, 480, 1024}, {32, 32, 32},  {2, 2, 4},    {1, 1, 4},
                 {3, 3, 4},        {257, 1, 512}, {1, 256, 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        KGraphic picture;
        ASSERT_TRUE(Load(picture, "size.tga", MakeTga(c.width, c.height, 24, Flat)));
        EXPECT_EQ(picture.GetWidth(), c.width);
        EXPECT_EQ(picture.GetHeight(), c.height);
        EXPECT_EQ(picture.GetTextureWidth(), c.side);
        EXPECT_EQ(picture.GetTextureHeight(), c.side);
        EXPECT_EQ(picture.GetTarget(), unsigned(GL_TEXTURE_2D));
        // Pixels are kept in memory only when the load asks for it, and this one does not.
        EXPECT_EQ(picture.GetPixels(), nullptr);
        // A load leaves its texture bound and 2D texturing on. The size query goes to the bound
        // texture, so it checks the driver's own figure, not the one the picture remembers.
        GLint bound = 0;
        GLint texels = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &texels);
        EXPECT_EQ(GLuint(bound), picture.GetTextureName());
        EXPECT_EQ(texels, c.side);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    }
}

// trueColour chooses between a fixed pair of formats and plain GL_RGBA and GL_RGB, and hasAlpha
// chooses within the pair. The file has 32 bits in all four cases, so the format follows the
// arguments and not the file's depth.
TEST_F(GraphicsTest, UploadFormatFilteringAndWrap) {
    const struct {
        bool hasAlpha, trueColour, linear;
        GLint format;
    } cases[] = {{true, true, true, 0x8058},
                 {false, true, false, 0x8051},
                 {true, false, false, GL_RGBA},
                 {false, false, true, GL_RGB}};
    const std::string path = scratch.Write("flat.tga", MakeTga(4, 4, 32, Flat));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hasAlpha << c.trueColour << c.linear);
        // Filtering is a static setting and not an argument of LoadPicture, so it is made before
        // the load whose texture is checked.
        KGraphic::SetTextureFiltering(c.linear);
        KGraphic picture;
        ASSERT_TRUE(picture.LoadPicture(path.c_str(), c.hasAlpha, false, c.trueColour));
        GLint format = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        EXPECT_EQ(format, c.format);
        const GLint filter = c.linear ? GL_LINEAR : GL_NEAREST;
        EXPECT_EQ(BoundTextureParameter(GL_TEXTURE_MIN_FILTER), filter);
        EXPECT_EQ(BoundTextureParameter(GL_TEXTURE_MAG_FILTER), filter);
        EXPECT_EQ(BoundTextureParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(BoundTextureParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    }
}

// '$' in an expected message stands for the picture's path.
struct RefusalCase {
    // Becomes the test's name in the suite, so it must be unique and hold only letters, digits and
    // underscores.
    const char* label;
    const char* name;
    KBytes (*bytes)(); // null: the file does not exist
    // Title and text of each report, in the order they must arrive. The comparison is exact, so an
    // extra report fails the test as well.
    std::vector<std::pair<const char*, const char*>> messages;
};

class Refusal : public GraphicsTest, public ::testing::WithParamInterface<RefusalCase> {};

KBytes Tga16Bits() {
    return MakeTga(4, 4, 16, Flat);
}
KBytes TgaTruncated() {
    KBytes file = MakeTga(4, 4, 24, Flat);
    file.resize(file.size() - 1);
    return file;
}
KBytes TgaHugeClaim() {
    KBytes file = MakeTga(2, 2, 32, Flat);
    // Width and height both become 65535. At four bytes a pixel that claims about 17 billion
    // bytes, more than 32 bits can count, while the file holds four pixels.
    file[12] = file[13] = file[14] = file[15] = 0xFF;
    return file;
}
KBytes TgaHeaderCut() {
    // Seven of the header's 18 bytes, so the file ends before the width is reached.
    return KBytes{0, 0, 2, 0, 0, 0, 0};
}
KBytes PrefixOnly() {
    return KBytes{'p', 'i', 'h', 's'};
}
KBytes Empty() {
    return {};
}
KBytes TgaZeroWidth() {
    return MakeTga(0, 4, 24, Flat);
}
KBytes TgaWiderThanAnyTexture() {
    // One more than 16384. The file is complete and its depth is supported, so the reader has
    // nothing to report and only the loader's own message is expected.
    return MakeTga(16385, 1, 24, Flat);
}
KBytes Tga24Bits() {
    return MakeTga(4, 4, 24, Flat);
}
// A valid JPEG whose frame header claims 5000 x 5000 pixels.
KBytes JpegHugeClaim() {
    KBytes file = MakeJpeg(16, 16, Flat);
    // Looks for the FF C0 marker that opens a baseline frame header. After it come two length
    // bytes and one precision byte, then height at +5 and width at +7, high byte first: 5000 is 19
    // and 136. The loop bound keeps i + 8 inside the file.
    for (size_t i = 0; i + 8 < file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == 0xC0) {
            file[i + 5] = 5000 >> 8;
            file[i + 6] = 5000 & 0xFF;
            file[i + 7] = 5000 >> 8;
            file[i + 8] = 5000 & 0xFF;
            break;
        }
    }
    return file;
}
// An image ID claimed longer than the whole file.
KBytes TgaIdPastTheEnd() {
    KBytes file = MakeTga(1, 1, 24, Flat);
    // Byte 0 is the ID length, so the pixels would start at byte 218 of a file that has 18 header
    // bytes and three bytes of pixels.
    file[0] = 200;
    return file;
}
KBytes JpegTruncated() {
    // The varied colours give the encoder more to store than a flat picture would. The last two
    // fifths of the result are then cut off.
    KBytes file = MakeJpeg(64, 64, [](int x, int y) {
        return KRgba{uint8_t(x * 37 + y * 11), uint8_t(x * y), uint8_t(y * 53), 255};
    });
    file.resize(file.size() * 3 / 5);
    return file;
}

constexpr const char* kNoPicture = "file not found or out of memory";

TEST_P(Refusal, ReportsAndLeavesThePictureEmpty) {
    const RefusalCase& c = GetParam();
    // With no bytes function nothing is written, and the path names a file that does not exist.
    const std::string path = c.bytes ? scratch.Write(c.name, c.bytes()) : scratch.PathOf(c.name);
    // A picture that loaded beside it, whose texture the failed one must leave alone.
    KGraphic sibling;
    ASSERT_TRUE(Load(sibling, "sibling.tga", MakeTga(4, 4, 24, Flat)));
    // Comes after the sibling's load, so the messages compared below belong to the refused picture
    // alone.
    InstallRecorders();
    KGraphic picture;
    EXPECT_FALSE(picture.LoadPicture(path.c_str(), true, true, true));
    KMessages expected;
    // The reader's report carries the path as its text and the loader's carries it as its title,
    // so '$' is replaced in both places.
    for (const auto& [title, text] : c.messages) {
        auto fill = [&](const char* s) { return strcmp(s, "$") == 0 ? path : std::string(s); };
        expected.emplace_back(fill(title), fill(text));
    }
    EXPECT_EQ(RecordedPairs(), expected);
    EXPECT_EQ(picture.GetWidth(), 0);
    EXPECT_EQ(picture.GetHeight(), 0);
    EXPECT_EQ(picture.GetPixels(), nullptr);
    EXPECT_EQ(picture.GetTextureName(), 0u) << "no texture is held";
    // Freeing what failed to load touches nothing, here or in the driver.
    picture.FreePicture();
    EXPECT_EQ(picture.GetWidth(), 0);
    // A refused load must neither delete nor take over another picture's texture, and freeing the
    // refused picture must not do so either.
    EXPECT_TRUE(glIsTexture(sibling.GetTextureName()));
    // The same list as before the free, which shows that freeing an empty picture reports nothing.
    EXPECT_EQ(RecordedPairs(), expected);
}

// An unsupported depth or a zero width gives one message, while the other reader failures are
// followed by the loader's own. The name test respects case, so "a.TGA" goes to the JPEG reader,
// which finds its bytes corrupted.
INSTANTIATE_TEST_SUITE_P(
    Files, Refusal,
    ::testing::Values(
        RefusalCase{"Tga16Bits", "a.tga", Tga16Bits, {{"Non supported Format", "$"}}},
        RefusalCase{"TgaZeroWidth", "a.tga", TgaZeroWidth, {{"Non supported Format", "$"}}},
        RefusalCase{
            "TgaMissing", "a.tga", nullptr, {{"Could not open file", "$"}, {"$", kNoPicture}}},
        RefusalCase{"TgaEmpty", "a.tga", Empty, {{"file is 0 byte", "$"}, {"$", kNoPicture}}},
        RefusalCase{"TgaTruncated",
                    "a.tga",
                    TgaTruncated,
                    {{"Out of data to read", "$"}, {"$", kNoPicture}}},
        RefusalCase{"TgaHugeClaim",
                    "a.tga",
                    TgaHugeClaim,
                    {{"Out of data to read", "$"}, {"$", kNoPicture}}},
        RefusalCase{"TgaHeaderCut",
                    "a.tga",
                    TgaHeaderCut,
                    {{"Out of data to read", "$"}, {"$", kNoPicture}}},
        RefusalCase{"TgaPrefixOnly",
                    "a.tga",
                    PrefixOnly,
                    {{"Out of data to read", "$"}, {"$", kNoPicture}}},
        RefusalCase{"TgaTooWide", "a.tga", TgaWiderThanAnyTexture, {{"$", kNoPicture}}},
        RefusalCase{"CapitalTgaGoesToJpeg",
                    "a.TGA",
                    Tga24Bits,
                    {{"File is corrupted", "$"}, {"$", kNoPicture}}},
        RefusalCase{"JpegMissing", "a.jpg", nullptr, {{"file not found", "$"}, {"$", kNoPicture}}},
        RefusalCase{"JpegEmpty", "a.jpg", Empty, {{"file is corrupt", "$"}, {"$", kNoPicture}}},
        RefusalCase{"TgaIdPastTheEnd",
                    "a.tga",
                    TgaIdPastTheEnd,
                    {{"Out of data to read", "$"}, {"$", kNoPicture}}},
        RefusalCase{"JpegHugeClaim",
                    "a.jpg",
                    JpegHugeClaim,
                    {{"out of memory (tmpBitmapBits)", "$"}, {"$", kNoPicture}}},
        RefusalCase{"TgaNameInAFolderOnly",
                    "pictures.tga/a.jpg",
                    Tga24Bits,
                    {{"File is corrupted", "$"}, {"$", kNoPicture}}},
        RefusalCase{"JpegTruncated",
                    "a.jpg",
                    JpegTruncated,
                    {{"File is corrupted", "$"}, {"$", kNoPicture}}}),
    [](const auto& info) { return std::string(info.param.label); });

// Every cut of a good file is refused with its reader's report, never read past its end.
TEST_F(GraphicsTest, EveryTruncationOfAGoodFileIsRefused) {
    const struct {
        const char* name;
        KBytes file;
    } cases[] = {{"cut.tga", MakeTga(4, 3, 32, Flat, true)},
                 {"cut.jpg", MakeJpeg(24, 16, [](int x, int y) {
                      return KRgba{uint8_t(x * 9), uint8_t(y * 13), uint8_t(x * y), 255};
                  })}};
    for (const auto& c : cases) {
        // Runs from an empty file to one that lacks only its last byte. The full length is left
        // out because that file is good.
        for (size_t length = 0; length < c.file.size(); ++length) {
            SCOPED_TRACE(testing::Message() << c.name << " cut to " << length);
            InstallRecorders();
            KGraphic picture;
            EXPECT_FALSE(Load(picture, c.name, KBytes(c.file.begin(), c.file.begin() + length)));
            const KMessages messages = RecordedPairs();
            // One message from the reader and one from the loader. This must be an ASSERT, since
            // the next line reads the second entry.
            ASSERT_EQ(messages.size(), 2u);
            EXPECT_EQ(messages[1].second, kNoPicture);
        }
    }
}

TEST_F(GraphicsTest, ConstructorWarnsOncePerPictureWithoutScreenSize) {
    const int16_t saved = KGraphic::g_screenWidth;
    // The constructor takes a width of 0 to mean that no screen size was set.
    KGraphic::g_screenWidth = 0;
    {
        KGraphic first;
        KGraphic second;
    }
    // The width is static, so it is put back before the check; left at 0, it would make every
    // picture built in later tests warn too.
    KGraphic::g_screenWidth = saved;
    const std::pair<std::string, std::string> warning = {
        "Screen Dimensions not specified, you will not see anything",
        "KGraphic::SetScreenSize Not Called!"};
    EXPECT_EQ(RecordedPairs(), (KMessages{warning, warning}));
}

// Covers both ways a texture is released, FreePicture and the destructor. The picture is on the
// heap so that the destructor can be run in the middle of the test.
TEST_F(GraphicsTest, FreeReleasesTextureAndPixelsAndMayRepeat) {
    auto* picture = new KGraphic;
    ASSERT_TRUE(Load(*picture, "flat.tga", MakeTga(8, 8, 24, Flat), true));
    // A copy of the name is needed to ask the driver about the texture once the picture has let it
    // go.
    const GLuint name = picture->GetTextureName();
    EXPECT_TRUE(glIsTexture(name));
    EXPECT_NE(picture->GetPixels(), nullptr);
    picture->FreePicture();
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(picture->GetPixels(), nullptr);
    EXPECT_EQ(picture->GetWidth(), 0);
    // A second free finds nothing to release. The picture must still be fit for the load that
    // follows.
    picture->FreePicture();

    ASSERT_TRUE(Load(*picture, "flat.tga", MakeTga(8, 8, 24, Flat)));
    const GLuint again = picture->GetTextureName();
    EXPECT_TRUE(glIsTexture(again));
    delete picture;
    EXPECT_FALSE(glIsTexture(again));
}

TEST_F(GraphicsTest, RectangleTargetHoldsThePictureAtItsOwnSize) {
    // The destructor turns the setting off again even when an ASSERT leaves the test early. It is
    // declared before the picture, so the picture is destroyed first, while the setting is still
    // on.
    struct KRectangleTextures {
        KRectangleTextures() { KGameWindow::SetTextureRectangle(true); }
        ~KRectangleTextures() { KGameWindow::SetTextureRectangle(false); }
    } rectangles;
    auto colour = [](int x, int y) { return KRgba{uint8_t(20 * x), uint8_t(20 * y), 128, 255}; };
    KGraphic picture;
    ASSERT_TRUE(Load(picture, "rect.tga", MakeTga(12, 10, 24, colour), true));
    EXPECT_EQ(picture.GetTarget(), 0x84F5u);
    EXPECT_EQ(picture.GetTextureWidth(), 12);
    EXPECT_EQ(picture.GetTextureHeight(), 10);
    EXPECT_EQ(Texel(picture, 11, 9), colour(11, 9));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Source rectangles stay in picture pixels: texel coordinates, unscaled.
    picture.Blit(2, 3, 8, 7, 100, 100, true, false);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // The source is columns 2 to 7 and rows 3 to 6, mirrored left to right, so screen x
            // 100 shows column 7 and x 105 column 2. The first pixel is colour(7, 3), which is
            // 140, 60, 128, or 0x8C3C80 as ReadPixel gives it.
            const KRgba p = colour(7 - x, 3 + y);
            EXPECT_EQ(gl.ReadPixel(100 + x, 100 + y), (unsigned(p.r) << 16) | (p.g << 8) | p.b)
                << x << "," << y;
        }
    }
    // The right edge of the source is exclusive: six columns fill x 100 to 105, and the next pixel
    // stays black.
    EXPECT_EQ(gl.ReadPixel(106, 100), 0u);
}

TEST_F(GraphicsTest, ScreenSizeRecordsModeAndSetsFlatNearestTexturing) {
    KGraphic picture;
    KGraphic::SetTextureFiltering(true);
    ASSERT_TRUE(Load(picture, "flat.tga", MakeTga(4, 4, 24, Flat)));
    // Texturing, shading and filtering are all set to the opposite of what is expected, so the
    // checks pass only if SetScreenSize changes them itself.
    glDisable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    KGraphic::SetScreenSize(800, 600, 32);
    // The values are copied so that the usual 640 x 480 size can be put back before they are
    // checked, leaving the static fields right for later tests even if the check fails.
    const int16_t mode[3] = {KGraphic::g_screenWidth, KGraphic::g_screenHeight,
                             KGraphic::g_screenDepth};
    KGraphic::SetScreenSize(640, 480, 16);
    EXPECT_EQ(std::vector<int16_t>(mode, mode + 3), (std::vector<int16_t>{800, 600, 32}));
    EXPECT_FALSE(KGraphic::g_linearFiltering);
    // The texture was loaded with linear filtering, so SetScreenSize must change the bound texture
    // as well as the setting for later loads.
    EXPECT_EQ(BoundTextureParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(BoundTextureParameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint shading = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shading);
    EXPECT_EQ(shading, GL_FLAT);
}

// JPEG colours come back within a few steps of what was encoded.
void ExpectNear(KRgba actual, KRgba expected, int tolerance, const std::string& where) {
    // The tolerance is for each colour channel. Alpha is compared exactly, because JPEG stores
    // none and the loader must fill in 255.
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
    EXPECT_EQ(actual.a, 255) << where;
}

TEST_F(GraphicsTest, JpegQuadrantsComeOutUpright) {
    // Indexed by row, then column: texel (3, 12) is in quadrant[1][0], the blue one. Rows upside
    // down would swap red with blue, and so would exchanged channels, but the green and white
    // corners tell the two apart.
    const KRgba quadrant[2][2] = {{{250, 20, 20, 255}, {20, 250, 20, 255}},
                                  {{20, 20, 250, 255}, {250, 250, 250, 255}}};
    KGraphic picture;
    ASSERT_TRUE(Load(picture, "page.jpg",
                     MakeJpeg(16, 16, [&](int x, int y) { return quadrant[y / 8][x / 8]; }), true));
    EXPECT_TRUE(RecordedPairs().empty());
    EXPECT_EQ(picture.GetWidth(), 16);
    EXPECT_EQ(picture.GetHeight(), 16);
    EXPECT_EQ(picture.GetTextureWidth(), 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            ExpectNear(Texel(picture, x, y), quadrant[y / 8][x / 8], 8,
                       std::to_string(x) + "," + std::to_string(y));
        }
    }
}

// Three pixels of three bytes make a 9-byte row, which is not a multiple of four. If the decoder
// and the conversion disagreed on row padding, each row would be shifted further than the one
// above.
TEST_F(GraphicsTest, JpegThreePixelsWideShowsNoSkew) {
    const KRgba column[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    KGraphic picture;
    ASSERT_TRUE(
        Load(picture, "narrow.jpg", MakeJpeg(3, 5, [&](int x, int) { return column[x]; }), true));
    EXPECT_EQ(picture.GetWidth(), 3);
    EXPECT_EQ(picture.GetHeight(), 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 3; ++x) {
            // The wide tolerance allows for JPEG blurring between columns one pixel wide. A
            // shifted column would still be caught, since a channel would then be off by about
            // 255.
            ExpectNear(Texel(picture, x, y), column[x], 60,
                       std::to_string(x) + "," + std::to_string(y));
        }
    }
    // The first texel to the right of the picture is padding, which stays zero for a JPEG just as
    // it does for a TGA.
    EXPECT_EQ(Texel(picture, 3, 0), (KRgba{0, 0, 0, 0}));
}

} // namespace
