#include "PictureLayouts.h"

#include "WritePictures.h"

namespace tk3dw {

namespace {

// A checker of four colours, by palette index.
uint32_t Checker(int32_t x, int32_t y) { return uint32_t((x / 2 + y) % 4); }

const std::vector<uint32_t> kFour = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

std::vector<uint32_t> Grey(int count) {
    std::vector<uint32_t> p;
    for (int i = 0; i < count; ++i) {
        const uint32_t v = uint32_t(i * 255 / (count - 1));
        p.push_back(v | (v << 8) | (v << 16));
    }
    return p;
}

// Run-length rows of 8-bit pixels: a run, a literal run, a jump, the ends.
std::vector<uint8_t> Rle8() {
    return {4, 1,  0, 3, 2, 3, 1, 0,  // run of four, literal of three (padded)
            0, 0,                     // end of row
            0, 2, 2, 1,               // move two right and one up
            3, 2, 0, 0,               // run of three, end of row
            8, 3, 0, 1};              // run of eight, end of bitmap
}

std::vector<uint8_t> Rle4() {
    return {6, 0x12, 0, 4, 0x30, 0x21, 0, 0,  // alternating run, literal of four
            0, 2, 1, 1,                      // jump
            4, 0x33, 0, 1};
}

}  // namespace

std::vector<WNamedBytes> SampleBitmaps() {
    return {
        {"core-8bit", BmpFile({.headerSize = 12, .width = 5, .height = 3, .bits = 8, .palette = kFour,
                               .pixel = Checker})},
        {"info-1bit", BmpFile({.width = 9, .height = 4, .bits = 1, .palette = {0x000000, 0xFFFFFF},
                               .pixel = [](int32_t x, int32_t y) { return uint32_t((x + y) % 2); }})},
        {"info-4bit", BmpFile({.width = 7, .height = 3, .bits = 4, .palette = Grey(16),
                               .pixel = [](int32_t x, int32_t y) { return uint32_t(x * 2 + y); }})},
        {"info-24bit", BmpFile({.width = 3, .height = 2, .bits = 24,
                                .pixel = [](int32_t x, int32_t y) { return uint32_t(0x102030 * (x + 1) + y); }})},
        {"v2-16bit-555", BmpFile({.headerSize = 52, .width = 4, .height = 2, .bits = 16, .compression = 3,
                                  .masks = {0x7C00, 0x03E0, 0x001F},
                                  .pixel = [](int32_t x, int32_t) { return uint32_t(0x7C00 >> (5 * (x % 3))); }})},
        {"v4-16bit-565", BmpFile({.headerSize = 108, .width = 4, .height = 2, .bits = 16, .compression = 3,
                                  .masks = {0xF800, 0x07E0, 0x001F},
                                  .pixel = [](int32_t x, int32_t) { return uint32_t(x == 0 ? 0xF800 : 0x07E0); }})},
        {"v5-32bit-topdown", BmpFile({.headerSize = 124, .width = 3, .height = -3, .bits = 32, .compression = 3,
                                      .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
                                      .pixel = [](int32_t, int32_t y) { return uint32_t(0xFF0000 >> (8 * y)); }})},
        {"v3-32bit", BmpFile({.headerSize = 56, .width = 2, .height = 2, .bits = 32,
                              .pixel = [](int32_t x, int32_t y) { return uint32_t(0x00112233 * (x + y)); }})},
        {"rle8", BmpFile({.width = 8, .height = 4, .bits = 8, .compression = 1, .palette = kFour, .pixels = Rle8()})},
        {"rle4", BmpFile({.width = 8, .height = 3, .bits = 4, .compression = 2, .palette = Grey(16),
                          .pixels = Rle4()})},
    };
}

std::vector<WNamedBytes> SampleMetafiles() {
    return {
        {"emf-rectangle", WEmf(99, 49, 2500, 1250).Record(43, {10, 10, 90, 40}).Finish()},
        {"wmf-line", WWmf(0, 0, 1440, 720, 1440).Record(0x0214, {0, 0}).Record(0x0213, {720, 1440}).Finish()},
    };
}

WDocument PictureDocument(const WFormat& f) {
    WDocument d;
    int32_t number = 2;
    double x = 0;
    auto add = [&](WPicture p) {
        p.number = number++;
        p.x = x;
        p.y = 0;
        x += 150;
        p.color = 0xFFFFFF;
        p.lineWidth = 1;
        if (!f.is32) p.version = 2594;
        d.objects.push_back(PictureWriter(std::move(p)));
    };
    for (const WNamedBytes& b : SampleBitmaps())
        add({.kind = WPicture::Bitmap, .name = b.name, .data = b.bytes});
    for (const WNamedBytes& m : SampleMetafiles()) add({.kind = WPicture::Metafile, .data = m.bytes});
    // An empty bitmap, one that is no bitmap, and a layout before 2598.
    add({.kind = WPicture::Bitmap});
    add({.kind = WPicture::Bitmap, .data = {'B', 'M', 0, 0}});
    WPicture old{.kind = WPicture::Bitmap, .sizeX = 50, .sizeY = 80, .data = SampleBitmaps()[0].bytes};
    old.version = 2590;
    add(old);
    if (f.is32) add({.kind = WPicture::Ole, .sizeX = -60, .data = std::vector<uint8_t>(40, 0xD0)});
    return d;
}

std::vector<WNamedLayout> PictureLayouts() {
    return {{"608-wide-pictures", LayoutFile(PictureDocument())},
            {"16bit-pictures", LayoutFile(PictureDocument({.is32 = false}), {.is32 = false})}};
}

}  // namespace tk3dw
