// Our metafile player: the records plans use, the mapping modes and the
// state stack, drawn onto an image, and metafiles that lie about sizes.
#include <gtest/gtest.h>

#include <chrono>

#include "PictureLayouts.h"
#include "WritePictures.h"
#include "platform/Metafile.h"

namespace tk3d {
namespace {

using tk3dw::WEmf;
using tk3dw::WWmf;

namespace emr = tk3dw::emr;
constexpr int32_t kStock = emr::Stock;

// 100 x 50 device pixels of the writer's reference device (4 pixels per
// millimetre), so that an image of 100 x 50 pixels maps them one to one.
WEmf Emf() { return WEmf(99, 49, 2500, 1250); }

// Creates a brush object in the given slot and selects it at once, so the next filled shape uses
// it. The colour is a colour reference (0x00BBGGRR) passed through as an int32. Style 2 with hatch
// 0 gives the hatched brush of the hatched case below.
WEmf& Brush(WEmf& e, int32_t slot, uint32_t color, int32_t style = 0, int32_t hatch = 0) {
    return e.Record(emr::CreateBrush, {slot, style, int32_t(color), hatch}).Record(emr::SelectObject, {slot});
}
// Creates a pen in the slot and selects it. The width is in logical units, so under Emf() it is
// also in pixels: width 6 paints rows 23 to 27 around a line at y 25.
WEmf& Pen(WEmf& e, int32_t slot, uint32_t color, int32_t width, int32_t style = 0) {
    return e.Record(emr::CreatePen, {slot, style, width, 0, int32_t(color)})
        .Record(emr::SelectObject, {slot});
}

// World-transform records carry their floats as raw 32-bit patterns. Float({2, 0, 0, 2, 0, 0})
// therefore fills a record with the bits of a matrix that doubles both axes.
std::vector<int32_t> Float(std::initializer_list<float> values) {
    std::vector<int32_t> out;
    for (float f : values) out.push_back(tk3dw::FloatBits(f));
    return out;
}

// One pixel the player must have painted. Its colour is in image order, as At returns it, not as a
// colour reference.
struct TExpect {
    int32_t x, y;  // y from the top
    uint32_t rgb;  // 0xRRGGBB
};

// TRgbImage stores its rows from the bottom, three bytes per pixel, red first. So yFromTop 0 on a
// 50-row image reads row 49, and the three bytes are packed back into 0xRRGGBB.
uint32_t At(const TRgbImage& image, int32_t x, int32_t yFromTop) {
    const int32_t y = image.Height - 1 - yFromTop;
    const uint8_t* p = &image.Rgb[(size_t(y) * size_t(image.Width) + size_t(x)) * 3];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

// Plays the metafile onto 100 x 50 pixels and checks the pixels.
void ExpectPixels(const std::string& what, const std::vector<uint8_t>& metafile,
                  const std::vector<TExpect>& pixels) {
    // Labels every failed pixel check with the case's description.
    SCOPED_TRACE(what);
    // 100 x 50 matches the frame of Emf() and the box of Wmf(), so one logical unit lands on one
    // pixel in every case.
    const std::optional<TRgbImage> image = PlayMetafile(metafile.data(), metafile.size(), 100, 50);
    ASSERT_TRUE(image);
    for (const TExpect& p : pixels) EXPECT_EQ(At(*image, p.x, p.y), p.rgb) << p.x << "," << p.y;
}

// kBlack is also what an unselected pen draws: the rectangle and line cases expect it on outlines
// when no pen was selected.
constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF, kBlack = 0, kGreen = 0x00FF00;
// Colour references are 0x00BBGGRR.
constexpr uint32_t kRefRed = 0x0000FF, kRefBlue = 0xFF0000, kRefGreen = 0x00FF00;

// One StretchDIBits record that stretches a 2 x 2 bitmap of four colours over the whole 100 x 50
// image. Each colour should then cover one 50 x 25 quarter.
std::vector<uint8_t> TwoByTwo() {
    // Bottom row red, green; top row blue, white.
    const uint32_t c[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
    // The pixel lambda indexes c[y][x] with y counted from the bottom row. The bottom half of the
    // image must therefore show red and green.
    tk3dw::WBmp b{
        .width = 2, .height = 2, .bits = 24, .pixel = [c](int32_t x, int32_t y) { return c[y][x]; }};
    std::vector<uint8_t> info = tk3dw::DibInfo(b), bits = tk3dw::DibPixels(b);
    // xDest, yDest, xSrc, ySrc, cxSrc, cySrc, offsets and sizes, usage, rop, cxDest, cyDest
    const uint32_t infoAt = 8 + 72, bitsAt = infoAt + uint32_t(info.size());
    tk3dw::TLayoutWriter w;
    // The first four integers are the 0, 0, 99, 49 box of the drawing. The source is 2 x 2 pixels
    // from 0, 0.
    for (int32_t v : {0, 0, 99, 49, 0, 0, 0, 0, 2, 2}) w.Integer(v);
    // Offset and size of the bitmap header, offset and size of the pixels, usage 0, then the
    // raster operation.
    for (uint32_t v : {infoAt, uint32_t(info.size()), bitsAt, uint32_t(bits.size()), 0u, 0x00CC0020u})
        w.Cardinal(v);
    // The destination is 100 x 50, the whole image.
    w.Integer(100);
    w.Integer(50);
    w.Raw(info.data(), info.size());
    w.Raw(bits.data(), bits.size());
    // RecordBytes adds the 8-byte type and size header that infoAt counted.
    return Emf().RecordBytes(emr::StretchDIBits, w.bytes).Finish();
}

TEST(MetafilePlayer, EnhancedRecordsDrawWhereTheyShould) {
    struct Case {
        std::string what;
        std::vector<uint8_t> emf;
        std::vector<TExpect> pixels;
    };
    // Builds a fresh Emf(), lets the case add its records, and returns the finished bytes.
    auto with = [](auto build) {
        WEmf e = Emf();
        build(e);
        return e.Finish();
    };
    const Case cases[] = {
        {"rectangle with brush and pen",
         with([](WEmf& e) {
             // The red brush fills the inside at 50, 25. The default black pen draws the outline,
             // hit at x 10 and y 10.
             Brush(e, 1, kRefRed).Record(emr::Rectangle, {10, 10, 90, 40});
         }),
         {{50, 25, kRed}, {5, 5, kWhite}, {10, 25, kBlack}, {50, 10, kBlack}, {95, 45, kWhite}}},
        {"polygon, default brush white",
         with([](WEmf& e) {
             // Polygon16 takes a bounds rectangle (left zero here), a count, then points with y in
             // the high 16 bits and x in the low. The points are 10,10, 90,10 and 50,40. Only a
             // blue pen is selected, so the inside at 50, 12 shows the default white brush while
             // the top edge at y 10 is blue.
             Pen(e, 1, kRefBlue, 1)
                 .Record(emr::Polygon16, {0, 0, 0, 0, 3, (10 << 16) | 10, (10 << 16) | 90, 40 << 16 | 50});
         }),
         {{50, 12, kWhite}, {50, 10, kBlue}, {5, 5, kWhite}}},
        {"wide pen",
         with([](WEmf& e) {
             // A 6-unit pen along y 25 from x 10 to 90 covers y 23 to 27 but not y 30.
             Pen(e, 1, kRefBlue, 6).Record(emr::Polyline16, {0, 0, 0, 0, 2, 25 << 16 | 10, 25 << 16 | 90});
         }),
         {{50, 25, kBlue}, {50, 23, kBlue}, {50, 27, kBlue}, {50, 30, kWhite}}},
        {"ellipse",
         with([](WEmf& e) {
             // The ellipse fills the box 10,0 to 90,50. The points 12,3 and 88,47 lie in the box
             // corners, outside the curve.
             Brush(e, 1, kRefGreen).Record(emr::Ellipse, {10, 0, 90, 50});
         }),
         {{50, 25, kGreen}, {12, 3, kWhite}, {88, 47, kWhite}}},
        {"round rectangle leaves its corners",
         with([](WEmf& e) {
             // Corners rounded with a 40 x 40 ellipse. 1,1 and 98,48 fall outside the rounding,
             // while 50,2 on the straight top edge is filled.
             Brush(e, 1, kRefRed).Record(emr::RoundRect, {0, 0, 100, 50, 40, 40});
         }),
         {{50, 25, kRed}, {1, 1, kWhite}, {98, 48, kWhite}, {50, 2, kRed}}},
        {"pie of the upper right quarter",
         with([](WEmf& e) {
             // The centre is 50,25. The pie runs counterclockwise from the radial toward 100,25
             // (right) to the one toward 50,0 (top). That fills only the upper right quarter, so
             // 30,15 and 70,35 stay white.
             Brush(e, 1, kRefRed).Record(emr::Pie, {0, 0, 100, 50, 100, 25, 50, 0});
         }),
         {{70, 15, kRed}, {30, 15, kWhite}, {70, 35, kWhite}}},
        {"arc draws no fill",
         with([](WEmf& e) {
             // Same points as the pie, but an arc is only a curve, so the red brush must not reach
             // 70,15.
             Brush(e, 1, kRefRed).Record(emr::Arc, {0, 0, 100, 50, 100, 25, 50, 0});
         }),
         {{70, 15, kWhite}}},
        {"move and line",
         with([](WEmf& e) {
             // No pen is selected, so the line is drawn with the default black pen along y 20.
             e.Record(emr::MoveTo, {0, 20}).Record(emr::LineTo, {99, 20});
         }),
         {{50, 20, kBlack}, {50, 22, kWhite}}},
        {"anisotropic mapping",
         with([](WEmf& e) {
             // In the anisotropic case a 1000 x 1000 window is spread over 100 x 50 pixels: 0.1
             // pixel per unit in x, 0.05 in y.
             e.Record(emr::SetMapMode, {8})
                 .Record(emr::SetWindowExt, {1000, 1000})
                 .Record(emr::SetViewportExt, {100, 50});
             // The rectangle reaches 500,500, which is pixel 50,25. So 60,10 and 20,35 lie outside
             // it.
             Brush(e, 1, kRefRed).Record(emr::Rectangle, {0, 0, 500, 500});
         }),
         {{20, 10, kRed}, {60, 10, kWhite}, {20, 35, kWhite}}},
        {"metric mapping turns y up",
         with([](WEmf& e) {
             // 0.1 mm units: 10 mm = 40 device pixels, drawn above the origin.
             e.Record(emr::SetMapMode, {2});
             // x 50 is 5 mm, which is 20 pixels, so x 30 is outside. y -100 maps 40 pixels down
             // from the top edge, so row 45 is outside.
             Brush(e, 1, kRefRed).Record(emr::Rectangle, {0, 0, 50, -100});
         }),
         {{10, 30, kRed}, {30, 30, kWhite}, {10, 45, kWhite}}},
        {"world transform scales",
         with([](WEmf& e) {
             // A matrix of scale 2 with no offset.
             e.Record(emr::SetWorld, Float({2, 0, 0, 2, 0, 0}));
             // The rectangle becomes 20,10 to 40,30 on the device, so 30,20 is inside and 15,8 is
             // not.
             Brush(e, 1, kRefRed).Record(emr::Rectangle, {10, 5, 20, 15});
         }),
         {{30, 20, kRed}, {15, 8, kWhite}}},
        {"save and restore",
         with([](WEmf& e) {
             // The state is saved while the red brush is selected.
             Brush(e, 1, kRefRed).Record(emr::SaveDC, {});
             // RestoreDC -1 returns to the last save. That undoes the selection of the blue brush,
             // so the rectangle still fills red.
             Brush(e, 2, kRefBlue).Record(emr::RestoreDC, {-1}).Record(emr::Rectangle, {10, 10, 90, 40});
         }),
         {{50, 25, kRed}}},
        {"stock brushes and pens",
         with([](WEmf& e) {
             // The first two stock selections must leave the left half white, its edge at x 0
             // included. Selecting stock 4 then must fill the right half black.
             e.Record(emr::SelectObject, {kStock | 5})
                 .Record(emr::SelectObject, {kStock | 8})
                 .Record(emr::Rectangle, {0, 0, 50, 50});
             e.Record(emr::SelectObject, {kStock | 4}).Record(emr::Rectangle, {50, 0, 100, 50});
         }),
         {{25, 25, kWhite}, {0, 25, kWhite}, {75, 25, kBlack}}},
        {"hatched brush keeps gaps",
         with([](WEmf& e) {
             // With the background mode record set to 1 and a brush of style 2, only the hatch
             // lines are painted: row 8 is red and row 9 stays white.
             e.Record(emr::SetBkMode, {1});
             Brush(e, 1, kRefRed, 2, 0)
                 .Record(emr::SelectObject, {kStock | 8})
                 .Record(emr::Rectangle, {0, 0, 100, 50});
         }),
         {{20, 8, kRed}, {20, 9, kWhite}}},
        {"unknown and unused slots are skipped",
         with([](WEmf& e) {
             // Record type 999 is unknown, and slot 77 was never created. Both must be passed over
             // without stopping the records that follow.
             e.Record(999, {1, 2, 3}).Record(emr::SelectObject, {77});
             Brush(e, 1, kRefRed).Record(emr::Rectangle, {10, 10, 90, 40});
         }),
         {{50, 25, kRed}}},
        {"bitmap stretched onto its rectangle",
         TwoByTwo(),
         {{25, 12, kBlue}, {75, 12, kWhite}, {25, 37, kRed}, {75, 37, kGreen}}},
    };
    // Each case plays on its own, so one failure does not hide the others.
    for (const Case& c : cases) ExpectPixels(c.what, c.emf, c.pixels);
}

// 100 x 50 units at 96 per inch: an image of 100 x 50 pixels maps them one
// to one.
WWmf Wmf() { return WWmf(0, 0, 100, 50, 96); }

// WMF records hold 16-bit words, so a colour reference is split into its low and high words.
// kRefRed gives {0x00FF, 0}.
std::vector<int16_t> Words(uint32_t colorRef) {
    return {int16_t(colorRef & 0xFFFF), int16_t(colorRef >> 16)};
}

// The first record carries the colour words between two zeros; the second selects the slot. The
// caller must pass the slot the player gives the new object: the lowest free one, as the placeable
// and reused-slot cases rely on.
WWmf& WmfBrush(WWmf& m, uint32_t colorRef, uint16_t slot) {
    const std::vector<int16_t> c = Words(colorRef);
    return m.Record(0x02FC, {0, c[0], c[1], 0}).Record(0x012D, {int16_t(slot)});
}

// The body of a stretched-bitmap record, without the record header that RecordBytes adds. It
// paints the same 2 x 2 bitmap as TwoByTwo over the whole image.
std::vector<uint8_t> WmfDib() {
    const uint32_t c[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
    tk3dw::WBmp b{
        .width = 2, .height = 2, .bits = 24, .pixel = [c](int32_t x, int32_t y) { return c[y][x]; }};
    tk3dw::TLayoutWriter w;
    w.Cardinal(0x00CC0020);                                       // operation
    w.Word(0);                                                    // usage
    // The values are in the record's reversed order: source height and width 2, source y and x 0,
    // destination height 50 and width 100, destination y and x 0.
    for (int16_t v : {2, 2, 0, 0, 50, 100, 0, 0}) w.SmallInt(v);  // source, destination
    const std::vector<uint8_t> info = tk3dw::DibInfo(b), bits = tk3dw::DibPixels(b);
    w.Raw(info.data(), info.size());
    w.Raw(bits.data(), bits.size());
    return w.bytes;
}

TEST(MetafilePlayer, WindowsRecordsDrawWhereTheyShould) {
    struct Case {
        std::string what;
        std::vector<uint8_t> wmf;
        std::vector<TExpect> pixels;
    };
    // Builds a fresh Wmf(), lets the case add its records, and returns the finished bytes.
    auto with = [](auto build) {
        WWmf m = Wmf();
        build(m);
        return m.Finish();
    };
    const Case cases[] = {
        {"polygon",
         with([](WWmf& m) {
             // A count of 3, then the points 10,10, 90,10 and 50,45. The inside at 50,20 is red,
             // the edge at y 10 black, and 15,40 is outside.
             WmfBrush(m, kRefRed, 0).Record(0x0324, {3, 10, 10, 90, 10, 50, 45});
         }),
         {{50, 20, kRed}, {15, 40, kWhite}, {50, 10, kBlack}}},
        {"polyline",
         with([](WWmf& m) {
             // A count of 2, then a line from 0,30 to 99,30 in the default black pen.
             m.Record(0x0325, {2, 0, 30, 99, 30});
         }),
         {{50, 30, kBlack}, {50, 31, kWhite}}},
        {"poly-polygon with a hole",
         with([](WWmf& m) {
             // Two polygons of 4 points each: the outer box 0,0 to 100,50 and an inner box 40,15
             // to 60,35. Both rings run the same way, so the hole appears only because the default
             // fill is even-odd.
             WmfBrush(m, kRefRed, 0)
                 .Record(0x0538, {2, 4, 4, 0, 0, 100, 0, 100, 50, 0, 50, 40, 15, 60, 15, 60, 35, 40, 35});
         }),
         {{20, 25, kRed}, {50, 25, kWhite}}},
        {"ellipse and round rectangle",
         with([](WWmf& m) {
             // The ellipse's coordinates come reversed (bottom, right, top, left), which gives the
             // box 0,0 to 50,50.
             WmfBrush(m, kRefGreen, 0).Record(0x0418, {50, 50, 0, 0});
             // The corner size of 20 x 20 comes first, then the box 50,0 to 100,50 in reversed
             // order. It is still filled with the green brush, so 51,1 falls in a rounded corner.
             m.Record(0x061C, {20, 20, 50, 100, 0, 50});
         }),
         {{25, 25, kGreen}, {1, 1, kWhite}, {75, 25, kGreen}, {51, 1, kWhite}}},
        {"chord and pie",
         with([](WWmf& m) {
             // Reversed order: end 0,25, start 50,25, box 0,0 to 50,50. Counterclockwise from the
             // right through the top to the left gives the upper half.
             WmfBrush(m, kRefBlue, 0).Record(0x0830, {25, 0, 25, 50, 50, 50, 0, 0});  // the upper half
             // Start 75,50 (bottom), end 100,25 (right), box 50,0 to 100,50. Counterclockwise from
             // the bottom to the right covers the lower right quarter, so 85,40 is blue and 85,10
             // is not.
             m.Record(0x081A, {25, 100, 50, 75, 50, 100, 0, 50});  // the lower right quarter
         }),
         {{25, 10, kBlue}, {25, 40, kWhite}, {85, 40, kBlue}, {85, 10, kWhite}}},
        {"save, restore and a reused slot",
         with([](WWmf& m) {
             // The red brush goes into slot 0, and the state is saved with it selected.
             WmfBrush(m, kRefRed, 0).Record(0x001E, {});
             // The blue brush takes slot 1, and the restore then selects red again.
             WmfBrush(m, kRefBlue, 1).Record(0x0127, {-1});
             // Frees slot 1, so the next created object takes it again.
             m.Record(0x01F0, {1});
             // WmfBrush selects the new green brush. That overrides the restored red one for the
             // rectangle below.
             WmfBrush(m, kRefGreen, 1);  // the freed slot again
             m.Record(0x041B, {50, 50, 0, 0});
         }),
         {{25, 25, kGreen}}},
        {"bitmap",
         with([](WWmf& m) { m.RecordBytes(0x0F43, WmfDib()); }),
         {{25, 12, kBlue}, {75, 12, kWhite}, {25, 37, kRed}, {75, 37, kGreen}}},
    };
    for (const Case& c : cases) ExpectPixels(c.what, c.wmf, c.pixels);
}

TEST(MetafilePlayer, WindowsTextStandsAtItsPosition) {
    // Text out, then extended text out with a clipping rectangle.
    std::vector<uint8_t> font = {0xE2, 0xFF, 0, 0, 0, 0, 0, 0, 0x90, 0x01, 0, 0, 0, 0, 0, 0, 0, 0};  // -30
    // The face name is stored as single bytes and ends with a zero byte.
    for (char c : std::string("Arial")) font.push_back(uint8_t(c));
    font.push_back(0);
    // Two text records. The first holds a count of 2, both 'M's packed into one word, and the
    // position y 10, x 10. The second holds y 10, x 10, count 2, options 4, a clipping rectangle
    // over the whole image, then the characters.
    for (const auto& record :
         {std::pair<uint16_t, std::vector<int16_t>>{0x0521, {2, 'M' | ('M' << 8), 10, 10}},
          {0x0A32, {10, 10, 2, 4, 0, 0, 100, 50, 'M' | ('M' << 8)}}}) {
        // The font is created into slot 0 and selected before the text record plays.
        const std::vector<uint8_t> wmf = Wmf()
                                             .RecordBytes(0x02FB, font)
                                             .Record(0x012D, {0})
                                             .Record(0x0102, {1})
                                             .Record(record.first, record.second)
                                             .Finish();
        const std::optional<TRgbImage> image = PlayMetafile(wmf.data(), wmf.size(), 100, 50);
        ASSERT_TRUE(image);
        // The default alignment puts the reference point 10,10 at the top left of the text. All
        // ink must therefore lie right of x 10 and below y 10. The box is 50 pixels wide, enough
        // for two 30-unit capitals.
        int inside = 0, outside = 0;
        for (int32_t y = 0; y < 50; ++y)
            for (int32_t x = 0; x < 100; ++x)
                if (At(*image, x, y) == kBlack) (x >= 10 && y >= 10 && x < 60 ? inside : outside)++;
        EXPECT_GT(inside, 50) << record.first;
        EXPECT_EQ(outside, 0) << record.first;
    }
}

TEST(MetafilePlayer, RichSamplesPlay) {
    // Both larger samples must report a size and play onto 256 x 128 pixels.
    for (const auto& bytes : {tk3dw::StationPlanMetafile(), tk3dw::SignMetafile()}) {
        const std::optional<TRgbSize> size = MetafilePixelSize(bytes.data(), bytes.size());
        ASSERT_TRUE(size);
        const std::optional<TRgbImage> image = PlayMetafile(bytes.data(), bytes.size(), 256, 128);
        ASSERT_TRUE(image);
        int white = 0;
        // Counts pure white pixels, three bytes at a time.
        for (size_t i = 0; i + 2 < image->Rgb.size(); i += 3)
            white += image->Rgb[i] == 255 && image->Rgb[i + 1] == 255 && image->Rgb[i + 2] == 255;
        EXPECT_LT(white, 256 * 128 / 2);  // the pictures cover most of their images
    }
}

// An EMF font record of weight 400 in Arial. A negative height, as in the tests, asks for the
// character height.
std::vector<uint8_t> FontRecord(int32_t slot, int32_t height) {
    return tk3dw::EmfFontRecord(slot, height, 400, "Arial");
}

// Blue text at 10,40 on a transparent background. Every pixel must then be either blue or the
// white page.
TEST(MetafilePlayer, TextIsDrawnAtItsReferencePointWithItsAlignment) {
    const std::vector<uint8_t> emf = Emf()
                                         .RecordBytes(emr::CreateFont, FontRecord(1, -30))
                                         .Record(emr::SelectObject, {1})
                                         .Record(emr::SetTextColor, {int32_t(kRefBlue)})
                                         .Record(emr::SetBkMode, {1})
                                         .Record(emr::SetTextAlign, {24})  // left, baseline
                                         .RecordBytes(emr::TextOutW, tk3dw::EmfTextRecord(10, 40, "MM"))
                                         .Finish();
    const std::optional<TRgbImage> image = PlayMetafile(emf.data(), emf.size(), 100, 50);
    ASSERT_TRUE(image);
    int above = 0, below = 0, left = 0;
    for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 100; ++x) {
            if (At(*image, x, y) != kBlue) {
                EXPECT_EQ(At(*image, x, y), kWhite);
                continue;
            }
            (y < 40 ? above : below)++;
            if (x < 10) ++left;
        }
    // With the baseline at y 40, the capitals lie wholly above it, and with left alignment nothing
    // lies left of x 10.
    EXPECT_GT(above, 100);  // capitals stand on the baseline
    EXPECT_EQ(below, 0);
    EXPECT_EQ(left, 0);
}

// 1000 units per inch makes the 1000 x 500 box one inch by half an inch, and the image maps it at
// 10 units per pixel.
TEST(MetafilePlayer, PlaceableMetafileMapsItsBoxOntoTheImage) {
    // A box of 1000 x 500 units; palette and region take the first slots,
    // so the brush lands in slot 2.
    const std::vector<uint8_t> wmf = WWmf(0, 0, 1000, 500, 1000)
                                         .RecordBytes(0x00F7, {0, 3, 0, 0})
                                         .Record(0x06FF, {0})
                                         .Record(0x02FC, {0, int16_t(kRefRed), 0, 0})  // solid red brush
                                         .Record(0x012D, {2})
                                         .Record(0x041B, {400, 900, 100, 100})  // bottom, right, top, left
                                         .Record(0x020C, {250, 500})            // window extent: y, x
                                         .Record(0x0213, {10, 499})             // line to x 499, y 10
                                         .Finish();
    // One inch at 96 pixels per inch gives 96, and half an inch gives 48.
    std::optional<TRgbSize> size = MetafilePixelSize(wmf.data(), wmf.size());
    ASSERT_TRUE(size);
    EXPECT_EQ(size->Width, 96);
    EXPECT_EQ(size->Height, 48);
    const std::optional<TRgbImage> image = PlayMetafile(wmf.data(), wmf.size(), 100, 50);
    ASSERT_TRUE(image);
    EXPECT_EQ(At(*image, 50, 25), kRed);
    EXPECT_EQ(At(*image, 5, 5), kWhite);
    // The outline runs along x 10, which is 100 units.
    EXPECT_EQ(At(*image, 10, 25), kBlack);  // the outline
    // After the window shrank, the line runs along y 10 of 250 units.
    EXPECT_EQ(At(*image, 99, 2), kBlack);
}

// EMF frames are in hundredths of a millimetre. 2540 is one inch, which is 96 pixels, and 1270
// gives 48.
TEST(MetafilePlayer, SizesComeFromTheFrameOrTheBox) {
    const std::vector<uint8_t> emf = WEmf(0, 0, 2540, 1270).Finish();  // 25.4 x 12.7 mm
    const std::optional<TRgbSize> size = MetafilePixelSize(emf.data(), emf.size());
    ASSERT_TRUE(size);
    EXPECT_EQ(size->Width, 96);
    EXPECT_EQ(size->Height, 48);
    // Bytes that fit neither metafile kind make both calls return empty.
    const std::vector<uint8_t> junk(100, 0x11);
    EXPECT_FALSE(MetafilePixelSize(junk.data(), junk.size()));
    EXPECT_FALSE(PlayMetafile(junk.data(), junk.size(), 16, 16));
    // A frame with no height still gives a size, with a height of 0, not an empty result.
    const std::vector<uint8_t> flat = WEmf(0, 0, 2540, 0).Finish();
    EXPECT_EQ(MetafilePixelSize(flat.data(), flat.size())->Height, 0);
}

// Each file below breaks one count, size or mapping. Playing must then either return nothing or
// return an image of exactly the asked size.
TEST(MetafilePlayer, LyingCountsAndSizesEndPlayingCleanly) {
    struct Case {
        std::string what;
        std::vector<uint8_t> bytes;
    };
    auto emf = [](auto build) {
        WEmf e = Emf();
        build(e);
        return e.Finish();
    };
    // A valid file that the two broken variants start from.
    std::vector<uint8_t> longer = emf([](WEmf& e) {
        Brush(e, 1, kRefRed).Record(emr::Rectangle, {0, 0, 100, 50});
    });
    longer[48] = 0xFF;  // the header claims far more bytes than there are
    longer[49] = 0xFF;
    std::vector<uint8_t> cut = longer;
    // The variant also keeps the overstated header.
    cut.resize(cut.size() - 30);  // the last records cut off
    const Case cases[] = {
        {"point count beyond the record", emf([](WEmf& e) {
             // A count of 0x7FFFFFFF points, with only two words following.
             e.Record(emr::Polyline16, {0, 0, 0, 0, 0x7FFFFFFF, 1, 2});
         })},
        {"polygon counts beyond the points", emf([](WEmf& e) {
             // Two polygons of 100 points each claimed, with three words of points present.
             e.Record(emr::PolyPolygon16, {0, 0, 0, 0, 2, 3, 100, 100, 1, 2, 3});
         })},
        {"text beyond the record", emf([](WEmf& e) {
             // The character count of 1000000 far exceeds the words the record carries.
             e.Record(emr::TextOutW, {0, 0, 0, 0, 1, 0, 0, 5, 5, 1000000, 84, 0, 0, 0, 0, 0, 0});
         })},
        {"bitmap block beyond the record", emf([](WEmf& e) {
             // The bitmap offsets of 80 and sizes of 1000 point past the end of this short record.
             e.Record(emr::StretchDIBits, {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 80, 1000, 80, 1000, 0, 0, 100, 50});
         })},
        {"huge font", emf([](WEmf& e) {
             // A height near the int32 limit, followed by text drawn in that font.
             e.RecordBytes(emr::CreateFont, FontRecord(1, -2000000000))
                 .Record(emr::SelectObject, {1})
                 .RecordBytes(emr::TextOutW, tk3dw::EmfTextRecord(10, 40, "W"));
         })},
        {"degenerate mapping", emf([](WEmf& e) {
             // A zero window extent and an all-zero world matrix leave no scale at all. Then come
             // shapes drawn up to the int32 limits.
             e.Record(emr::SetMapMode, {8})
                 .Record(emr::SetWindowExt, {0, 0})
                 .Record(emr::SetWorld, Float({0, 0, 0, 0, 0, 0}));
             e.Record(emr::Ellipse, {0, 0, 100, 50})
                 .Record(emr::Rectangle, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
         })},
        {"restore without save",
         emf([](WEmf& e) { e.Record(emr::RestoreDC, {-5}).Record(emr::RestoreDC, {3}); })},
        {"header longer than the bytes", longer},
        {"records cut off", cut},
        {"record size beyond the end",
         [] {
             std::vector<uint8_t> b = Emf().Record(emr::Rectangle, {0, 0, 10, 10}).Finish();
             // Overwrites a byte of the first record's size field, after the header, so that it
             // claims more bytes than the file has.
             b[88 + 4] = 0xF0;
             return b;
         }()},
        {"placeable metafile with record sizes beyond the end",
         [] {
             // 22 bytes of placeable header plus the 18-byte file header lead to the first record,
             // whose size field is overwritten here. The record's point count of 30000 is also
             // beyond its words.
             std::vector<uint8_t> b = WWmf(0, 0, 100, 100, 1440).Record(0x0325, {30000, 1, 2}).Finish();
             b[22 + 18] = 0xFF;
             return b;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<TRgbImage> image = PlayMetafile(c.bytes.data(), c.bytes.size(), 64, 32);
        // An empty result is acceptable; a partial image is not.
        if (image) {
            EXPECT_EQ(image->Rgb.size(), size_t(64 * 32 * 3));
        }
    }
}

TEST(MetafilePlayer, ManyLargeFillsStopAtTheBudget) {
    WEmf e = Emf();
    Brush(e, 1, kRefRed);
    // 20000 ellipses, each 200000 units across and covering the whole image.
    for (int i = 0; i < 20000; ++i) e.Record(emr::Ellipse, {-100000, -100000, 100000, 100000});
    const std::vector<uint8_t> bytes = e.Finish();
    const auto start = std::chrono::steady_clock::now();
    const std::optional<TRgbImage> image = PlayMetafile(bytes.data(), bytes.size(), 2048, 2048);
    // Playing must finish within 20 seconds and still paint the centre of the image red.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    ASSERT_TRUE(image);
    EXPECT_EQ(At(*image, 1000, 1000), kRed);
}

}  // namespace
}  // namespace tk3d
