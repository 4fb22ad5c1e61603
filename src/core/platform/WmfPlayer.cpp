// The records of Windows metafiles that plans use; others are skipped.
// Parameters are 16-bit words, most of them stored last to first.
#include "platform/BmpReader.h"
#include "platform/MetafileDC.h"
#include "platform/MetafileFormat.h"
#include "platform/TextCodec.h"

namespace tk3d {

namespace {

// Function numbers of the records Play handles; any other number falls to the default case and is
// skipped.
enum : uint16_t {
    kEof = 0x0000,
    kSaveDC = 0x001E,
    kCreatePalette = 0x00F7,
    kSetBkMode = 0x0102,
    kSetPolyFillMode = 0x0106,
    kRestoreDC = 0x0127,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kDibCreatePatternBrush = 0x0142,
    kDeleteObject = 0x01F0,
    kCreatePatternBrush = 0x01F9,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kCreatePen = 0x02FA,
    kCreateFont = 0x02FB,
    kCreateBrush = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kRoundRect = 0x061C,
    kCreateRegion = 0x06FF,
    kArc = 0x0817,
    kPie = 0x081A,
    kChord = 0x0830,
    kDibBitBlt = 0x0940,
    kExtTextOut = 0x0A32,
    kDibStretchBlt = 0x0B41,
    kSetDibToDev = 0x0D33,
    kStretchDib = 0x0F43,
};

// The parameters of one record (after its size and function).
struct TRecord {
    uint16_t Function;
    // Points at the first parameter byte, just past the 6-byte size and function header.
    const uint8_t* P;
    // Parameter length in bytes; an odd last byte is never counted by Has.
    size_t N;
    // True when words 0..words-1 all lie inside the parameters; W, UW and D do no check of their
    // own, so every case tests Has first, with two words for each double word D reads.
    bool Has(size_t words) const { return words <= N / 2; }
    int16_t W(size_t word) const { return LeI16(P + 2 * word); }
    uint16_t UW(size_t word) const { return LeU16(P + 2 * word); }
    uint32_t D(size_t word) const { return LeU32(P + 2 * word); }
};

// count points of two words each from word `at`.
bool ReadPoints(const TRecord& r, size_t at, size_t count, TContour& out) {
    // at is tested first so that N / 2 - at cannot wrap; e.g. N = 10 bytes is 5 words, and from at
    // = 1 at most (5 - 1) / 2 = 2 points fit.
    if (at > r.N / 2 || count > (r.N / 2 - at) / 2) return false;
    out.resize(count);
    for (size_t i = 0; i < count; ++i) out[i] = {double(r.W(at + 2 * i)), double(r.W(at + 2 * i + 1))};
    return true;
}

// The text ends at the first NUL within the n bytes, or at n when there is none, before going from
// code page 1252 to UTF-8.
std::string Ansi(const uint8_t* p, size_t n) {
    std::string_view s(reinterpret_cast<const char*>(p), n);
    return AnsiToUtf8(s.substr(0, s.find('\0')));
}

// A bitmap whose information block and bits follow from word `at`.
void Dib(TMetafileDC& dc, const TRecord& r, size_t at, double x, double y, double w, double h) {
    // Without this test the byte count below would wrap under zero.
    if (at > r.N / 2) return;
    const uint8_t* info = r.P + 2 * at;
    const size_t size = r.N - 2 * at;
    // Nothing is drawn when DibInfoLength gives no length; otherwise the bits are all bytes after
    // the information block.
    if (const std::optional<size_t> length = DibInfoLength(info, size))
        dc.Bitmap(x, y, w, h, info, *length, info + *length, size - *length);
}

void Play(TMetafileDC& dc, const TRecord& r) {
    TMetafileDC::TState& s = dc.State;
    using TKind = TMetafileDC::TKind;
    // Points are read with W(1) as x and W(0) as y, since the words are stored last to first.
    switch (r.Function) {
        case kSaveDC:
            dc.SaveDC();
            break;
        case kRestoreDC:
            if (r.Has(1)) dc.RestoreDC(r.W(0));
            break;
        case kSetBkMode:
            // Only mode 2 sets OpaqueBackground; any other value clears it.
            if (r.Has(1)) s.OpaqueBackground = r.UW(0) == 2;
            break;
        case kSetPolyFillMode:
            // Only mode 2 sets Winding; any other value clears it.
            if (r.Has(1)) s.Winding = r.UW(0) == 2;
            break;
        case kSetTextAlign:
            if (r.Has(1)) s.TextAlign = r.UW(0);
            break;
        case kSetBkColor:
            // The colour is a double word, so two words must be present.
            if (r.Has(2)) s.BkColor = ColorOf(r.D(0));
            break;
        case kSetTextColor:
            if (r.Has(2)) s.TextColor = ColorOf(r.D(0));
            break;
        case kSetWindowOrg:
            if (r.Has(2)) s.WinOrg = {double(r.W(1)), double(r.W(0))};
            break;
        case kSetWindowExt:
            // A zero extent on either axis is ignored and the previous extent kept.
            if (r.Has(2) && r.W(0) != 0 && r.W(1) != 0) s.WinExt = {double(r.W(1)), double(r.W(0))};
            break;
        case kMoveTo:
            if (r.Has(2)) dc.MoveTo(r.W(1), r.W(0));
            break;
        case kLineTo:
            if (r.Has(2)) dc.LineTo(r.W(1), r.W(0));
            break;
        case kSelectObject:
            if (r.Has(1)) dc.SelectObject(r.UW(0));
            break;
        case kDeleteObject:
            if (r.Has(1)) dc.DeleteObject(r.UW(0));
            break;
        case kCreatePen:
            if (r.Has(5)) {
                TMetafileDC::TObject o{.Kind = TKind::Pen};
                // Only the low four bits of word 0 are kept as the style, word 1 is the width and
                // the colour is the double word at word 3; word 2 is not read.
                o.Pen = {r.UW(0) & 0xFu, double(r.W(1)), ColorOf(r.D(3))};
                dc.AddObject(o);
            }
            break;
        case kCreateBrush:
            if (r.Has(4)) {
                TMetafileDC::TObject o{.Kind = TKind::Brush};
                // Word 0 is the style, words 1-2 the colour, and word 3 is taken modulo 6 so the
                // hatch index stays within 0..5.
                o.Brush = {r.UW(0), ColorOf(r.D(1)), r.UW(3) % 6};
                dc.AddObject(o);
            }
            break;
        case kCreateFont:
            if (r.Has(9)) {
                TMetafileDC::TObject o{.Kind = TKind::Font};
                TLogFontW& f = o.Font;
                // Five signed words fill the size, angle and weight fields; bytes 10 to 13 are
                // then read as single bytes.
                f.lfHeight = r.W(0);
                f.lfWidth = r.W(1);
                f.lfEscapement = r.W(2);
                f.lfOrientation = r.W(3);
                f.lfWeight = r.W(4);
                f.lfItalic = r.P[10];
                f.lfUnderline = r.P[11];
                f.lfStrikeOut = r.P[12];
                f.lfCharSet = r.P[13];
                // The face name starts at byte 18 and takes at most 32 bytes; Has(9) ensures N >=
                // 18, so N - 18 cannot wrap.
                SetFaceName(f, Ansi(r.P + 18, std::min<size_t>(32, r.N - 18)));
                dc.AddObject(o);
            }
            break;
        case kCreatePalette:
        case kCreatePatternBrush:
        case kDibCreatePatternBrush:
        case kCreateRegion:
            // Objects drawn with nothing, but they take their slot.
            dc.AddObject({.Kind = TKind::Other});
            break;
        case kPolygon:
        case kPolyline: {
            TContour pts;
            // Word 0 is the point count; ReadPoints rejects a count larger than the record holds.
            if (!r.Has(1) || !ReadPoints(r, 1, r.UW(0), pts)) break;
            if (r.Function == kPolygon)
                dc.Polygons({pts});
            else
                dc.Polyline(pts);
            break;
        }
        case kPolyPolygon: {
            if (!r.Has(1)) break;
            const size_t parts = r.UW(0);
            // Word 0 is the ring count and words 1..parts hold the ring sizes; the points follow
            // them.
            if (!r.Has(1 + parts)) break;
            size_t total = 0;
            // Each size is at most 65535, so the sum cannot overflow, and ReadPoints then checks
            // it against the record.
            for (size_t i = 0; i < parts; ++i) total += r.UW(1 + i);
            TContour pts;
            if (!ReadPoints(r, 1 + parts, total, pts)) break;
            std::vector<TContour> rings;
            size_t next = 0;
            for (size_t i = 0; i < parts; ++i) {
                const size_t count = r.UW(1 + i);
                // Each ring takes the next count points in order; e.g. sizes 4 and 3 give rings of
                // points 0-3 and 4-6.
                rings.emplace_back(pts.begin() + long(next), pts.begin() + long(next + count));
                next += count;
            }
            dc.Polygons(rings);
            break;
        }
        case kRectangle:
        case kEllipse:
            if (!r.Has(4)) break;
            if (r.Function == kRectangle)
                dc.Rectangle(r.W(3), r.W(2), r.W(1), r.W(0));
            else
                dc.Ellipse(r.W(3), r.W(2), r.W(1), r.W(0));
            break;
        case kRoundRect:
            if (r.Has(6)) dc.RoundRect(r.W(5), r.W(4), r.W(3), r.W(2), r.W(1), r.W(0));
            break;
        case kArc:
        case kChord:
        case kPie: {
            if (!r.Has(8)) break;
            const auto kind = r.Function == kChord ? TMetafileDC::TArcKind::Chord
                              : r.Function == kPie ? TMetafileDC::TArcKind::Pie
                                                   : TMetafileDC::TArcKind::Arc;
            dc.Arc(kind, r.W(7), r.W(6), r.W(5), r.W(4), r.W(3), r.W(2), r.W(1), r.W(0));
            break;
        }
        case kTextOut: {
            if (!r.Has(1)) break;
            // The string of count bytes starts at word 1, padded to whole words; e.g. count 5
            // takes 3 words, so y is word 4 and x word 5, and Has(6) covers both.
            const size_t count = r.UW(0), words = (count + 1) / 2;
            if (!r.Has(1 + words + 2)) break;
            dc.Text(r.W(1 + words + 1), r.W(1 + words), Ansi(r.P + 2, count));
            break;
        }
        case kExtTextOut: {
            if (!r.Has(4)) break;
            // Words 0 and 1 are y and x, word 2 the byte count and word 3 the options.
            const size_t count = r.UW(2);
            const size_t at = (r.UW(3) & 6) ? 8 : 4;  // a clipping or opaque rectangle first
            // Only the string's (count + 1) / 2 words from at need to be present.
            if (!r.Has(at + (count + 1) / 2)) break;
            dc.Text(r.W(1), r.W(0), Ansi(r.P + 2 * at, count));
            break;
        }
        case kStretchDib:
            // Operation (two words), usage, source size and origin, destination.
            if (r.Has(11)) Dib(dc, r, 11, r.W(10), r.W(9), r.W(8), r.W(7));
            break;
        case kDibStretchBlt:
            // As for each bitmap record here, only the four words just before the bitmap are read,
            // as the destination in reverse order; earlier words are not read.
            if (r.Has(10)) Dib(dc, r, 10, r.W(9), r.W(8), r.W(7), r.W(6));
            break;
        case kDibBitBlt:
            if (r.Has(8)) Dib(dc, r, 8, r.W(7), r.W(6), r.W(5), r.W(4));
            break;
        case kSetDibToDev:
            if (r.Has(9)) Dib(dc, r, 9, r.W(8), r.W(7), r.W(6), r.W(5));
            break;
        default:
            break;
    }
}

}  // namespace

void PlayWmfRecords(TMetafileDC& dc, const uint8_t* data, size_t size) {
    // Data shorter than the header plays nothing.
    if (size < kWmfHeaderSize) return;
    size_t pos = kWmfHeaderSize;
    // Each record needs at least its 4-byte size and 2-byte function; pos never passes size, so
    // the subtraction cannot wrap.
    while (size - pos >= 6) {
        // The size counts 16-bit words; widening before doubling keeps a large count from
        // overflowing 32 bits.
        const uint64_t bytes = uint64_t(LeU32(data + pos)) * 2;
        const uint16_t function = LeU16(data + pos + 4);
        // A record under 6 bytes, one reaching past the data, or an end-of-file record ends
        // playback; e.g. a size of 3 words is exactly 6 bytes, a record with no parameters.
        if (bytes < 6 || bytes > size - pos || function == kEof) return;
        // The parameters are passed without the 6-byte header.
        Play(dc, TRecord{function, data + pos + 6, size_t(bytes - 6)});
        pos += size_t(bytes);
    }
}

}  // namespace tk3d
