/*
 * Makes picture samples for the tests. These are hand-built BMP files in each header size, bit
 * depth and compression, two tiny metafiles, and a document that places all of them as picture
 * objects 150 apart. Larger drawings follow: a run-length landscape bitmap, an enhanced-metafile
 * station plan and a Windows-metafile sign. BmpFile, WEmf and WWmf lay out the bytes, while this
 * code chooses the pixels and records. Records play in the order written, so later shapes cover
 * earlier ones, and each SelectObject names an object made before it.
 */
#include "PictureLayouts.h"

#include <cmath>

#include "WritePictures.h"

namespace tk3dw {

namespace {

// A checker of four colours, by palette index.
uint32_t Checker(int32_t x, int32_t y) { return uint32_t((x / 2 + y) % 4); }

// Palette of four entries for the 8-bit samples. Checker's index stays within it; for example, (3,
// 1) gives (1 + 1) % 4 = 2.
const std::vector<uint32_t> kFour = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

std::vector<uint32_t> Grey(int count) {
    std::vector<uint32_t> p;
    for (int i = 0; i < count; ++i) {
        // Evenly spaced grey levels from 0 to 255, so count must be at least 2. Grey(16) gives 17
        // * i per entry, so entry 15 is 0xFFFFFF.
        const uint32_t v = uint32_t(i * 255 / (count - 1));
        p.push_back(v | (v << 8) | (v << 16));
    }
    return p;
}

// Run-length rows of 8-bit pixels: a run, a literal run, a jump, the ends.
std::vector<uint8_t> Rle8() {
    // In the BMP RLE8 scheme, a zero byte starts an escape: 0 then ends a row, 1 ends the bitmap
    // and 2 moves by the next two bytes.
    return {4, 1, 0, 3, 2, 3, 1, 0,  // run of four, literal of three (padded)
            0, 0,                    // end of row
            0, 2, 2, 1,              // move two right and one up
            3, 2, 0, 0,              // run of three, end of row
            8, 3, 0, 1};             // run of eight, end of bitmap
}

std::vector<uint8_t> Rle4() {
    // In RLE4 each byte holds two 4-bit indices. The run of 6 with 0x12 therefore alternates 1 and
    // 2 over six pixels, and the literal of four fits in two bytes.
    return {6, 0x12, 0, 4, 0x30, 0x21, 0, 0,  // alternating run, literal of four
            0, 2,    1, 1,                    // jump
            4, 0x33, 0, 1};
}

}  // namespace

std::vector<WNamedBytes> SampleBitmaps() {
    // Header sizes 12, 52, 56, 108 and 124 are the BMP core and V2 to V5 headers, and the others
    // leave the size to BmpFile. Compression 3 adds masks, 1 and 2 take the RLE8 and RLE4 streams
    // above, and the negative height stores rows top-down.
    return {
        {"core-8bit",
         BmpFile({.headerSize = 12, .width = 5, .height = 3, .bits = 8, .palette = kFour, .pixel = Checker})},
        {"info-1bit", BmpFile({.width = 9,
                               .height = 4,
                               .bits = 1,
                               .palette = {0x000000, 0xFFFFFF},
                               .pixel = [](int32_t x, int32_t y) { return uint32_t((x + y) % 2); }})},
        {"info-4bit", BmpFile({.width = 7,
                               .height = 3,
                               .bits = 4,
                               .palette = Grey(16),
                               .pixel = [](int32_t x, int32_t y) { return uint32_t(x * 2 + y); }})},
        {"info-24bit",
         BmpFile({.width = 3,
                  .height = 2,
                  .bits = 24,
                  .pixel = [](int32_t x, int32_t y) { return uint32_t(0x102030 * (x + 1) + y); }})},
        {"v2-16bit-555",
         BmpFile({.headerSize = 52,
                  .width = 4,
                  .height = 2,
                  .bits = 16,
                  .compression = 3,
                  .masks = {0x7C00, 0x03E0, 0x001F},
                  .pixel = [](int32_t x, int32_t) { return uint32_t(0x7C00 >> (5 * (x % 3))); }})},
        {"v4-16bit-565",
         BmpFile({.headerSize = 108,
                  .width = 4,
                  .height = 2,
                  .bits = 16,
                  .compression = 3,
                  .masks = {0xF800, 0x07E0, 0x001F},
                  .pixel = [](int32_t x, int32_t) { return uint32_t(x == 0 ? 0xF800 : 0x07E0); }})},
        {"v5-32bit-topdown",
         BmpFile({.headerSize = 124,
                  .width = 3,
                  .height = -3,
                  .bits = 32,
                  .compression = 3,
                  .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
                  .pixel = [](int32_t, int32_t y) { return uint32_t(0xFF0000 >> (8 * y)); }})},
        {"v3-32bit", BmpFile({.headerSize = 56,
                              .width = 2,
                              .height = 2,
                              .bits = 32,
                              .pixel = [](int32_t x, int32_t y) { return uint32_t(0x00112233 * (x + y)); }})},
        {"rle8",
         BmpFile({.width = 8, .height = 4, .bits = 8, .compression = 1, .palette = kFour, .pixels = Rle8()})},
        {"rle4",
         BmpFile(
             {.width = 8, .height = 3, .bits = 4, .compression = 2, .palette = Grey(16), .pixels = Rle4()})},
    };
}

std::vector<WNamedBytes> SampleMetafiles() {
    // An EMF with one rectangle record, and a WMF with a move and a line whose parameters are
    // stored y first, so the line goes to x 1440, y 720.
    return {
        {"emf-rectangle", WEmf(99, 49, 2500, 1250).Record(43, {10, 10, 90, 40}).Finish()},
        {"wmf-line", WWmf(0, 0, 1440, 720, 1440).Record(0x0214, {0, 0}).Record(0x0213, {720, 1440}).Finish()},
    };
}

WDocument PictureDocument(const WFormat& f) {
    WDocument d;
    int32_t number = 2;
    double x = 0;
    // Each picture gets the next number from 2 and the next x, 150 further along; the sixteen
    // pictures of a 32-bit document end at x = 2250.
    auto add = [&](WPicture p) {
        p.number = number++;
        p.x = x;
        p.y = 0;
        x += 150;
        p.color = 0xFFFFFF;
        p.lineWidth = 1;
        // This runs after the caller set its fields, so in the 16-bit document even the old
        // picture's 2590 becomes 2594.
        if (!f.is32) p.version = 2594;
        d.objects.push_back(PictureWriter(std::move(p)));
    };
    for (const WNamedBytes& b : SampleBitmaps())
        add({.kind = WPicture::Bitmap, .name = b.name, .data = b.bytes});
    for (const WNamedBytes& m : SampleMetafiles()) add({.kind = WPicture::Metafile, .data = m.bytes});
    // An empty bitmap, one that is no bitmap, and a layout before 2598.
    add({.kind = WPicture::Bitmap});
    // Only the signature and two zero bytes: data that starts like a bitmap but holds none.
    add({.kind = WPicture::Bitmap, .data = {'B', 'M', 0, 0}});
    WPicture old{.kind = WPicture::Bitmap, .sizeX = 50, .sizeY = 80, .data = SampleBitmaps()[0].bytes};
    old.version = 2590;
    add(old);
    // Forty 0xD0 bytes with a negative sizeX; only 32-bit documents get this object.
    if (f.is32) add({.kind = WPicture::Ole, .sizeX = -60, .data = std::vector<uint8_t>(40, 0xD0)});
    return d;
}

std::vector<WNamedLayout> PictureLayouts() {
    return {{"608-wide-pictures", LayoutFile(PictureDocument())},
            {"16bit-pictures", LayoutFile(PictureDocument({.is32 = false}), {.is32 = false})}};
}

}  // namespace tk3dw

namespace tk3dw {

namespace {

// Sky, sun, two rows of hills and a meadow, by palette index.
uint8_t LandscapeIndex(int32_t x, int32_t y, int32_t w, int32_t h) {
    const double fx = double(x) / w, fy = double(y) / h;  // fy from the bottom
    // fx and fy run from 0 to 1 across the image. sy is scaled by h / w so the sun at (0.78, 0.78)
    // is round in pixels, with a radius of sqrt(0.006), about 0.077 of the width.
    const double sx = fx - 0.78, sy = (fy - 0.78) * h / w;
    // The tests run front to back: sun, lower hills (3), higher hills (2), then sky, with 0 above
    // fy 0.8 and 1 below it.
    if (sx * sx + sy * sy < 0.006) return 4;
    if (fy < 0.25 + 0.08 * std::sin(fx * 9)) return 3;
    if (fy < 0.45 + 0.12 * std::sin(fx * 5 + 1)) return 2;
    return fy > 0.8 ? 0 : 1;
}

// Rows of runs: one run per stretch of a colour, a row end after each row.
std::vector<uint8_t> RunLengthRows(int32_t w, int32_t h,
                                   uint8_t (*index)(int32_t, int32_t, int32_t, int32_t)) {
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < h; ++y) {
        int32_t x = 0;
        // Each pass codes one run of at most 255 pixels, the limit of the count byte; for example,
        // 4 pixels of index 2 then 6 of index 1 make 4, 2, 6, 1, then 0, 0 ends the row.
        while (x < w) {
            const uint8_t c = index(x, y, w, h);
            int32_t n = 1;
            while (x + n < w && n < 255 && index(x + n, y, w, h) == c) ++n;
            out.push_back(uint8_t(n));
            out.push_back(c);
            x += n;
        }
        out.push_back(0);
        out.push_back(0);
    }
    // 0, 1 ends the bitmap after the last row.
    out.push_back(0);
    out.push_back(1);
    return out;
}

// Stock object 8, which GDI defines as the null pen; it needs no create record.
constexpr int32_t kNullPen = emr::Stock | 8;

// A small bitmap stretched onto a rectangle: the station's emblem.
std::vector<uint8_t> EmblemRecord(int32_t x, int32_t y, int32_t w, int32_t h) {
    // A 4 x 4 image with index 1 on both diagonals (px == py or px == 3 - py) over index 2,
    // drawing an X; index 0 is never used.
    const WBmp b{.width = 4,
                 .height = 4,
                 .bits = 4,
                 .palette = {0xFFFFFF, 0xC00000, 0x0040C0},
                 .pixel = [](int32_t px, int32_t py) { return uint32_t(px == py || px == 3 - py ? 1 : 2); }};
    const std::vector<uint8_t> info = DibInfo(b), bits = DibPixels(b);
    // Offsets count from the record start: 8 bytes of type and size plus the 72 fixed bytes
    // written below (40 + 24 + 8). The header sits at 80, and the pixels follow right after it.
    const uint32_t infoAt = 8 + 72, bitsAt = infoAt + uint32_t(info.size());
    TLayoutWriter r;
    // Four bound integers of zero, then destination x and y, source x and y, and the source size 4
    // x 4; the image is stretched to the w x h written last.
    for (int32_t v : {0, 0, 0, 0, x, y, 0, 0, 4, 4}) r.Integer(v);
    for (uint32_t v : {infoAt, uint32_t(info.size()), bitsAt, uint32_t(bits.size()), 0u, 0x00CC0020u})
        r.Cardinal(v);
    r.Integer(w);
    r.Integer(h);
    r.Raw(info.data(), info.size());
    r.Raw(bits.data(), bits.size());
    return r.bytes;
}

}  // namespace

std::vector<uint8_t> LandscapeBitmap(int32_t width, int32_t height) {
    // An RLE8 bitmap with positive height is stored bottom-up, so LandscapeIndex's row 0 is the
    // lowest row; the five palette entries cover indices 0 to 4.
    return BmpFile({.width = width,
                    .height = height,
                    .bits = 8,
                    .compression = 1,
                    .palette = {0xA0C8F0, 0xC8E0F8, 0x5A9A46, 0x3C7A30, 0xFFD840},
                    .pixels = RunLengthRows(width, height, LandscapeIndex)});
}

std::vector<uint8_t> StationPlanMetafile() {
    // 200 x 120 mm; logical units of 0.1 mm through an anisotropic mapping.
    WEmf e(799, 479, 20000, 12000);
    // Map mode 8 with a 2000 x 1200 window on an 800 x 480 viewport puts 2.5 units in each pixel
    // on both axes. The frame of 20000 x 12000 hundredths of a millimetre makes each unit 0.1 mm.
    e.Record(emr::SetMapMode, {8}).Record(emr::SetWindowOrg, {0, 0}).Record(emr::SetWindowExt, {2000, 1200});
    e.Record(emr::SetViewportExt, {800, 480});
    // Meadow, then a field hatched over it.
    e.Record(emr::CreateBrush, {1, 0, 0x0090C8A0, 0})
        .Record(emr::SelectObject, {1})
        .Record(emr::SelectObject, {kNullPen});
    // With the null pen selected, the meadow fills the whole window with no outline.
    e.Record(emr::Rectangle, {0, 0, 2000, 1200});
    // Background mode 1 lets the meadow show through the gaps of the hatched brush.
    e.Record(emr::SetBkMode, {1})
        .Record(emr::CreateBrush, {2, 2, 0x00307050, 3})
        .Record(emr::SelectObject, {2});
    e.Record(emr::Rectangle, {1450, 60, 1950, 380});
    // The road: a wide pen along a curve and on to the station square.
    e.Record(emr::ExtCreatePen, {3, 0, 0, 0, 0, 0x10000, 50, 0, 0x00808080, 0, 0})
        .Record(emr::SelectObject, {3});
    // Bounds, then a count of 4 and packed 16-bit points: one cubic segment from (0, 1100) through
    // two controls to (1000, 760).
    e.Record(emr::PolyBezier16,
             {0, 0, 0, 0, 4, Pair(0, 1100), Pair(500, 1150), Pair(700, 700), Pair(1000, 760)});
    // MoveTo puts the current position at the curve's end, and PolylineTo16 starts its two
    // segments from there.
    e.Record(emr::MoveTo, {1000, 760})
        .Record(emr::PolylineTo16, {0, 0, 0, 0, 2, Pair(1300, 760), Pair(1300, 980)});
    // Tracks and platform.
    e.Record(emr::CreatePen, {4, 0, 8, 0, 0x00303030}).Record(emr::SelectObject, {4});
    // Two tracks at y 450 and y 560, one drawn as a polyline and one as a move and a line, both
    // with pen 4 of width 8.
    e.Record(emr::Polyline16, {0, 0, 0, 0, 2, Pair(0, 450), Pair(2000, 450)});
    e.Record(emr::MoveTo, {0, 560}).Record(emr::LineTo, {2000, 560});
    e.Record(emr::CreateBrush, {5, 0, 0x00B0B0B0, 0}).Record(emr::SelectObject, {5});
    // The platform lies between the tracks, from 475 to 535, with 40 x 40 rounded corners.
    e.Record(emr::RoundRect, {300, 475, 1700, 535, 40, 40});
    // The station building with a courtyard, filled by the even-odd rule.
    e.Record(emr::SetPolyFillMode, {1})
        .Record(emr::CreateBrush, {6, 0, 0x004060B0, 0})
        .Record(emr::SelectObject, {6});
    // Two polygons of four points each (8 in all): the building and its courtyard. Under the
    // even-odd rule the inner rectangle stays unfilled.
    e.Record(emr::PolyPolygon16,
             {0, 0, 0, 0, 2, 8, 4, 4, Pair(700, 600), Pair(1300, 600), Pair(1300, 720), Pair(700, 720),
              Pair(940, 630), Pair(1060, 630), Pair(1060, 690), Pair(940, 690)});
    // Goods shed roof.
    e.Record(emr::Polygon16, {0, 0, 0, 0, 3, Pair(250, 260), Pair(550, 260), Pair(400, 180)});
    // Brush 6 is deleted only after the roof, which still draws with it.
    e.Record(emr::DeleteObject, {6});
    // Pond, trees, a turntable pit, a path and a bandstand.
    e.Record(emr::CreateBrush, {7, 0, 0x00E0A050, 0}).Record(emr::SelectObject, {7});
    e.Record(emr::Ellipse, {150, 800, 550, 1050});
    e.Record(emr::CreateBrush, {8, 0, 0x00208020, 0}).Record(emr::SelectObject, {8});
    // Five 80 x 80 trees, 90 apart, with every second one 40 further along y.
    for (int32_t i = 0; i < 5; ++i)
        e.Record(emr::Ellipse, {1500 + 90 * i, 850 + 40 * (i % 2), 1580 + 90 * i, 930 + 40 * (i % 2)});
    e.Record(emr::CreateBrush, {9, 0, 0x0060A0E0, 0}).Record(emr::SelectObject, {9});
    // Pie and chord each take a bounding box, then a start point and an end point on the circle.
    e.Record(emr::Pie, {1700, 500, 1900, 700, 1900, 600, 1800, 500});
    e.Record(emr::Chord, {1150, 820, 1350, 1020, 1350, 920, 1150, 920});
    // Pen 4 is still in the object table, so selecting it again draws the path's arc with the
    // track pen.
    e.Record(emr::SelectObject, {4}).Record(emr::Arc, {600, 850, 1000, 1150, 1000, 1000, 600, 1000});
    // An emblem and the station's name: centred on its baseline, and a
    // label turned along the track in a saved and restored state.
    e.RecordBytes(emr::StretchDIBits, EmblemRecord(240, 80, 40, 40));
    e.RecordBytes(emr::CreateFont, EmfFontRecord(10, -90, 700, "Arial")).Record(emr::SelectObject, {10});
    e.Record(emr::SetTextColor, {0x00102030}).Record(emr::SetTextAlign, {24 | 6});
    e.RecordBytes(emr::TextOutW, EmfTextRecord(1000, 820, "Bahnhof Neustadt"));
    // The state saved here is brought back by RestoreDC(-1) at the end, undoing the world
    // transform, the second font, the background and the alignment.
    e.Record(emr::SaveDC, {});
    // The matrix entries are cos and sin of 30 degrees, turning the label by 30 degrees and
    // shifting it by (200, 300).
    e.Record(emr::ModifyWorld, {FloatBits(0.866f), FloatBits(-0.5f), FloatBits(0.5f), FloatBits(0.866f),
                                FloatBits(200), FloatBits(300), 2});
    e.RecordBytes(emr::CreateFont, EmfFontRecord(11, -40, 400, "Times New Roman", 300))
        .Record(emr::SelectObject, {11});
    // Background mode 2 fills white behind the turned label.
    e.Record(emr::SetBkMode, {2}).Record(emr::SetBkColor, {0x00FFFFFF}).Record(emr::SetTextAlign, {0});
    e.RecordBytes(emr::TextOutW, EmfTextRecord(0, 0, "Güterschuppen"));
    e.Record(emr::RestoreDC, {-1});
    return e.Finish();
}

std::vector<uint8_t> SignMetafile() {
    // 1.5 x 0.5 inches at 1440 units per inch.
    WWmf m(0, 0, 2160, 720, 1440);
    // WMF records store parameters last first, so {720, 2160} gives the height 720 and then the
    // width 2160, which matches the 2160 x 720 frame.
    m.Record(0x020B, {0, 0}).Record(0x020C, {720, 2160});                   // window origin, extent
    // Objects fill the table in creation order, so selecting 0, 1, 2 and 3 picks the blue brush,
    // the pen, the white brush and the font.
    m.Record(0x02FC, {0, 0x40, 0x00D0, 0}).Record(0x012D, {0});             // brush: dark blue
    m.Record(0x02FA, {0, 30, 0, 0x0000, 0}).Record(0x012D, {1});            // pen: black, 30 units
    m.Record(0x061C, {200, 200, 700, 2140, 20, 20});                        // round rectangle
    m.Record(0x02FC, {0, int16_t(0xFFFF), 0x00FF, 0}).Record(0x012D, {2});  // brush: white
    m.Record(0x0418, {560, 400, 160, 80});                                  // ellipse
    m.Record(0x0538, {1, 3, 240, 220, 370, 500, 110, 500});                 // triangle as a poly-polygon
    const std::string text = "Gleis 1";
    std::vector<uint8_t> font = {0xC4, 0xFE, 0, 0, 0, 0, 0, 0, 0xBC,
                                 0x02, 0,    0, 0, 0, 0, 0, 0, 0};  // -316, bold
    for (char c : std::string("Arial")) font.push_back(uint8_t(c));
    font.push_back(0);
    m.RecordBytes(0x02FB, font).Record(0x012D, {3});
    m.Record(0x0209, {int16_t(0xFFFF), 0x00FF}).Record(0x0102, {1});  // white text, transparent
    // The text record starts with its length, 7 for "Gleis 1", and the string is padded to an even
    // 8 bytes because WMF records count in 16-bit words.
    std::vector<uint8_t> out = {uint8_t(text.size()), 0};
    out.insert(out.end(), text.begin(), text.end());
    if (text.size() % 2) out.push_back(0);
    // Each coordinate goes out as two little-endian bytes.
    for (int16_t v : {int16_t(200), int16_t(620)}) {  // y, x of the text's top left
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    }
    m.RecordBytes(0x0521, out);
    // The rule runs along y 650 from x 620 to x 1900, below the text set at y 200.
    m.Record(0x0214, {650, 620}).Record(0x0213, {650, 1900});  // a rule under the text
    return m.Finish();
}

}  // namespace tk3dw
