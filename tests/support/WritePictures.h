// Fixture helpers for pictures: the picture objects, Windows bitmap files
// and metafiles, written from the format descriptions independently of the
// readers.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LayoutWriter.h"
#include "WriteObjects.h"

namespace tk3dw {

namespace ids {
constexpr int16_t OLERailObject = 10027;
constexpr int16_t BitmapRailObject = 10028;
constexpr int16_t MetafileRailObject = 10029;
}  // namespace ids

struct WPicture : WRailObject {
    enum Kind { Ole, Bitmap, Metafile } kind = Bitmap;
    int32_t sizeX = 100, sizeY = -100;
    uint8_t flag1 = 1, flag2 = 1, flag3 = 1;
    // Bitmaps: the name bytes (written with their length) and the file.
    std::string name;
    std::vector<uint8_t> data;  // bitmap file, metafile, or the embedded document's bytes
    // Bitmaps: a stored size other than data's (hostile files).
    std::optional<int32_t> storedSize;
    std::optional<int32_t> storedNameLength;
};

// Framed picture of its kind's class.
void WritePicture(TLayoutWriter& w, const WPicture& p, const WFormat& f = {});
WObjectWriter PictureWriter(WPicture p);

// A Windows bitmap file. Pixels are the stored pixel bytes (rows padded to
// four bytes, or run-length data) unless `pixel` is given, which fills the
// rows of an uncompressed bitmap: pixel(x, y) with y counted from the
// bottom returns the stored value (palette index, or the pixel's bits).
struct WBmp {
    uint32_t headerSize = 40;
    int32_t width = 0;
    int32_t height = 0;  // negative: rows stored from the top
    uint16_t bits = 24;
    uint32_t compression = 0;
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    std::optional<uint32_t> colorsUsed;
    uint32_t masks[4] = {};  // red, green, blue, alpha (bit-field bitmaps)
    std::vector<uint8_t> pixels;
    std::function<uint32_t(int32_t x, int32_t y)> pixel;
    std::optional<uint32_t> offBits;
    size_t gapBeforePixels = 0;
};
std::vector<uint8_t> BmpFile(const WBmp& b);
// The information block (header, masks, colour table) alone, as metafile
// records carry it, and the pixel rows.
std::vector<uint8_t> DibInfo(const WBmp& b);
std::vector<uint8_t> DibPixels(const WBmp& b);

// Record types of enhanced metafiles.
namespace emr {
enum : uint32_t {
    SetWindowExt = 9,
    SetWindowOrg = 10,
    SetViewportExt = 11,
    SetMapMode = 17,
    SetBkMode = 18,
    SetPolyFillMode = 19,
    SetTextAlign = 22,
    SetTextColor = 24,
    SetBkColor = 25,
    MoveTo = 27,
    SaveDC = 33,
    RestoreDC = 34,
    SetWorld = 35,
    ModifyWorld = 36,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrush = 39,
    DeleteObject = 40,
    Ellipse = 42,
    Rectangle = 43,
    RoundRect = 44,
    Arc = 45,
    Chord = 46,
    Pie = 47,
    LineTo = 54,
    StretchDIBits = 81,
    CreateFont = 82,
    TextOutW = 84,
    PolyBezier16 = 85,
    Polygon16 = 86,
    Polyline16 = 87,
    PolylineTo16 = 89,
    PolyPolygon16 = 91,
    ExtCreatePen = 95,
};
// Stock objects are selected by their number with the high bit set.
constexpr int32_t Stock = int32_t(0x80000000);
}  // namespace emr

// The bits of a single as an Integer parameter.
int32_t FloatBits(float f);
// Two 16-bit coordinates in one Integer parameter.
int32_t Pair(int16_t x, int16_t y);
// Parameters of a font record (wide logical font) and of a wide text
// record (reference point, then the text after the record's fields).
std::vector<uint8_t> EmfFontRecord(int32_t slot, int32_t height, int32_t weight, std::string_view face,
                                   int32_t escapement = 0);
std::vector<uint8_t> EmfTextRecord(int32_t x, int32_t y, std::string_view utf8);

// An enhanced metafile built record by record: the header record first,
// the end-of-file record last.
class WEmf {
public:
    // bounds in device pixels; frame in 0.01 mm.
    WEmf(int32_t boundsRight, int32_t boundsBottom, int32_t frameRight, int32_t frameBottom);
    // A record of the given type with 32-bit parameters.
    WEmf& Record(uint32_t type, const std::vector<int32_t>& params);
    // A record with raw parameter bytes (padded to four).
    WEmf& RecordBytes(uint32_t type, const std::vector<uint8_t>& params);
    // handles: the size of the object table the records use.
    std::vector<uint8_t> Finish(uint16_t handles = 16);

private:
    TLayoutWriter fW;
    uint32_t fRecords = 1;
};

// A placeable Windows metafile built record by record.
class WWmf {
public:
    // The bounding box in metafile units and the units per inch.
    WWmf(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t inch);
    WWmf& Record(uint16_t function, const std::vector<int16_t>& params);
    WWmf& RecordBytes(uint16_t function, const std::vector<uint8_t>& params);
    std::vector<uint8_t> Finish(uint16_t objects = 8);

private:
    TLayoutWriter fW;
    uint32_t fMaxRecord = 3;
};

}  // namespace tk3dw
