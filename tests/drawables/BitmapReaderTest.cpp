// Our reader of Windows bitmaps: every header, depth and compression,
// stretching to the texture size, and the bitmaps it must refuse.
#include <gtest/gtest.h>

#include <chrono>

#include "PictureLayouts.h"
#include "WritePictures.h"
#include "platform/BmpReader.h"

namespace tk3d {
namespace {

// A pixel the decoded image must hold at (x, y), with rgb packing red into the high byte.
struct TPixel {
    int32_t x, y;  // y from the bottom
    uint32_t rgb;  // 0xRRGGBB
};

// Reads the three bytes R, G, B at (x, y), with rows stored from the bottom row upward. Nothing
// checks the bounds, so callers must keep x and y inside the image.
uint32_t At(const TRgbImage& image, int32_t x, int32_t y) {
    const uint8_t* p = &image.Rgb[(size_t(y) * size_t(image.Width) + size_t(x)) * 3];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

// Looks up a sample bitmap by name. A misspelt name fails the test and returns no bytes, and the
// caller's ASSERT on the size then stops there.
std::vector<uint8_t> Sample(const std::string& name) {
    for (const tk3dw::WNamedBytes& b : tk3dw::SampleBitmaps())
        if (b.name == name) return b.bytes;
    ADD_FAILURE() << "no sample " << name;
    return {};
}

// For each sample, BmpImageSize must report the declared size, and DecodeBmp at exactly that size
// must give the listed pixels, so no stretching is involved.
TEST(BitmapReader, EveryHeaderDepthAndCompressionDecodes) {
    struct Case {
        std::string name;
        int32_t width, height;
        std::vector<TPixel> pixels;
    };
    const Case cases[] = {
        {"core-8bit",
         5,
         3,
         {{0, 0, 0x000000}, {2, 0, 0xFF0000}, {0, 1, 0xFF0000}, {4, 2, 0x000000}, {2, 2, 0x0000FF}}},
        {"info-1bit", 9, 4, {{0, 0, 0x000000}, {1, 0, 0xFFFFFF}, {8, 3, 0xFFFFFF}, {8, 2, 0x000000}}},
        {"info-4bit", 7, 3, {{0, 0, 0x000000}, {3, 2, 0x888888}, {6, 2, 0xEEEEEE}}},
        {"info-24bit", 3, 2, {{0, 0, 0x102030}, {2, 1, 0x306091}}},
        {"v2-16bit-555", 4, 2, {{0, 0, 0xFF0000}, {1, 1, 0x00FF00}, {2, 0, 0x0000FF}, {3, 1, 0xFF0000}}},
        {"v4-16bit-565", 4, 2, {{0, 0, 0xFF0000}, {3, 1, 0x00FF00}}},
        {"v5-32bit-topdown", 3, 3, {{0, 0, 0xFF0000}, {1, 1, 0x00FF00}, {2, 2, 0x0000FF}}},
        {"v3-32bit", 2, 2, {{0, 0, 0x000000}, {1, 0, 0x112233}, {1, 1, 0x224466}}},
        // Runs, a literal run, a row end, a jump over a row, the bitmap's end.
        {"rle8",
         8,
         4,
         {{0, 0, 0xFF0000},
          {3, 0, 0xFF0000},
          {4, 0, 0x00FF00},
          {5, 0, 0x0000FF},
          {6, 0, 0xFF0000},
          {7, 0, 0x000000},
          {3, 1, 0x000000},
          {1, 2, 0x000000},
          {2, 2, 0x00FF00},
          {4, 2, 0x00FF00},
          {5, 2, 0x000000},
          {7, 3, 0x0000FF}}},
        {"rle4",
         8,
         3,
         {{0, 0, 0x111111},
          {1, 0, 0x222222},
          {5, 0, 0x222222},
          {6, 0, 0x333333},
          {7, 0, 0x000000},
          {0, 1, 0x000000},
          {0, 2, 0x000000},
          {1, 2, 0x333333},
          {4, 2, 0x333333},
          {5, 2, 0x000000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = Sample(c.name);
        const std::optional<TRgbSize> size = BmpImageSize(bytes.data(), bytes.size());
        ASSERT_TRUE(size);
        EXPECT_EQ(size->Width, c.width);
        EXPECT_EQ(size->Height, c.height);
        const std::optional<TRgbImage> image = DecodeBmp(bytes.data(), bytes.size(), c.width, c.height);
        ASSERT_TRUE(image);
        for (const TPixel& p : c.pixels) EXPECT_EQ(At(*image, p.x, p.y), p.rgb) << p.x << "," << p.y;
    }
}

// Three pixels 0x40, 0x80 and 0xC0 are stretched to 6 × 2. Output column x samples the source at
// (x + 0.5) / 2, so columns 0 and 1 take pixel 0, columns 2 and 3 take pixel 1, and columns 4 and
// 5 take pixel 2. The second row repeats the only source row.
TEST(BitmapReader, StretchesToTheSizeAskedForByPixelCentres) {
    const std::vector<uint8_t> bytes =
        tk3dw::BmpFile({.width = 3, .height = 1, .bits = 24, .pixel = [](int32_t x, int32_t) {
                            return uint32_t(0x40 * (x + 1));
                        }});
    const std::optional<TRgbImage> wide = DecodeBmp(bytes.data(), bytes.size(), 6, 2);
    ASSERT_TRUE(wide);
    for (int32_t x = 0; x < 6; ++x) {
        EXPECT_EQ(At(*wide, x, 0), uint32_t(0x40 * (x / 2 + 1))) << x;
        EXPECT_EQ(At(*wide, x, 1), At(*wide, x, 0));
    }
    // For a single output pixel, the centre falls at 1.5 source pixels, which is inside the middle
    // pixel.
    const std::optional<TRgbImage> narrow = DecodeBmp(bytes.data(), bytes.size(), 1, 1);
    ASSERT_TRUE(narrow);
    EXPECT_EQ(At(*narrow, 0, 0), 0x80u);  // the middle pixel
}

// A case passes if either BmpImageSize refuses it or DecodeBmp at 4 × 4 returns nothing. plain
// gives bitmaps without pixel data a pixel function, so only the named fault makes each case
// differ.
TEST(BitmapReader, RefusesWhatDoesNotFitOrIsNoBitmap) {
    auto plain = [](tk3dw::WBmp b) {
        if (!b.pixel && b.pixels.empty()) b.pixel = [](int32_t, int32_t) { return 1u; };
        return b;
    };
    // Dropping one byte leaves the last pixel row short.
    std::vector<uint8_t> cut = tk3dw::BmpFile(plain({.width = 10, .height = 10, .bits = 24}));
    cut.resize(cut.size() - 1);
    std::vector<uint8_t> wrongMagic = tk3dw::BmpFile(plain({.width = 2, .height = 2}));
    wrongMagic[0] = 'X';
    struct Case {
        std::string what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"a pixel row short", cut},
        {"no file header", wrongMagic},
        {"header of an unknown size", tk3dw::BmpFile(plain({.headerSize = 64, .width = 2, .height = 2}))},
        {"JPEG contents", tk3dw::BmpFile(plain({.width = 2, .height = 2, .compression = 4}))},
        {"two bits", tk3dw::BmpFile(plain({.width = 2, .height = 2, .bits = 2, .palette = {0, 1, 2, 3}}))},
        {"negative width", tk3dw::BmpFile({.width = -2, .height = 2, .pixels = std::vector<uint8_t>(64)})},
        {"top-down runs", tk3dw::BmpFile({.width = 2,
                                          .height = -2,
                                          .bits = 8,
                                          .compression = 1,
                                          .palette = {0},
                                          .pixels = {2, 0, 0, 1}})},
        {"runs of the wrong depth",
         tk3dw::BmpFile(
             {.width = 2, .height = 2, .bits = 4, .compression = 1, .palette = {0}, .pixels = {2, 0, 0, 1}})},
        {"colour table beyond the data",
         tk3dw::BmpFile({.width = 1, .height = 1, .bits = 8, .colorsUsed = 100000, .pixels = {0, 0, 0, 0}})},
        {"bit fields of 24 bits",
         tk3dw::BmpFile(plain({.width = 2, .height = 2, .bits = 24, .compression = 3}))},
        {"huge plain bitmap", tk3dw::BmpFile({.width = 60000,
                                              .height = 60000,
                                              .bits = 8,
                                              .palette = {0},
                                              .pixels = std::vector<uint8_t>(400)})},
        {"too short for a header", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool sized = BmpImageSize(c.bytes.data(), c.bytes.size()).has_value();
        EXPECT_FALSE(sized && DecodeBmp(c.bytes.data(), c.bytes.size(), 4, 4).has_value());
    }
}

// Decoding at 256 × 256 must finish within two seconds and produce only the requested 256 × 256 ×
// 3 bytes. The work must follow the output size, not the 60000 × 60000 the header declares.
TEST(BitmapReader, HugeRunLengthBitmapCostsOnlyTheImageAskedFor) {
    // A few bytes declare 60000 x 60000 pixels: a jump to the first row the
    // image samples, a run there, jumps far up, the end.
    const std::vector<uint8_t> bytes =
        tk3dw::BmpFile({.width = 60000,
                        .height = 60000,
                        .bits = 8,
                        .compression = 1,
                        .palette = {0x000000, 0xFFFFFF},
                        .pixels = {0, 2, 0, 117, 255, 1, 0, 2, 255, 255, 0, 2, 255, 255, 0, 1}});
    const auto start = std::chrono::steady_clock::now();
    const std::optional<TRgbImage> image = DecodeBmp(bytes.data(), bytes.size(), 256, 256);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width, 256);
    EXPECT_EQ(image->Rgb.size(), size_t(256 * 256 * 3));
    EXPECT_EQ(At(*image, 0, 0), 0xFFFFFFu);  // the first run covers the first sampled pixel
}

// Each stream opens with a run of two pixels of palette index 1, which is white, and then ends
// early. The decoder must keep what it decoded and leave the rest at index 0, which is black.
TEST(BitmapReader, RunsStopAtTheEndOfTheirData) {
    // No end-of-bitmap mark, a literal run cut short, a jump cut short.
    for (const std::vector<uint8_t>& rle : {std::vector<uint8_t>{2, 1}, std::vector<uint8_t>{2, 1, 0, 5, 1},
                                            std::vector<uint8_t>{2, 1, 0, 2, 1}}) {
        const std::vector<uint8_t> bytes = tk3dw::BmpFile({.width = 4,
                                                           .height = 2,
                                                           .bits = 8,
                                                           .compression = 1,
                                                           .palette = {0x000000, 0xFFFFFF},
                                                           .pixels = rle});
        const std::optional<TRgbImage> image = DecodeBmp(bytes.data(), bytes.size(), 4, 2);
        ASSERT_TRUE(image);
        EXPECT_EQ(At(*image, 1, 0), 0xFFFFFFu);
        EXPECT_EQ(At(*image, 2, 0), 0x000000u);
    }
}

}  // namespace
}  // namespace tk3d
