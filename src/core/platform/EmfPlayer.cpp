// The records of enhanced metafiles that plans use; others are skipped.
#include <cmath>

#include "platform/MetafileDC.h"
#include "platform/MetafileFormat.h"
#include "platform/TextCodec.h"

namespace tk3d {

namespace {

// Enhanced metafile record types, numbered as in the format; Play handles these and ignores every
// other type.
enum : uint32_t {
    kHeader = 1,
    kPolyBezier = 2,
    kPolygon = 3,
    kPolyline = 4,
    kPolyBezierTo = 5,
    kPolylineTo = 6,
    kPolyPolyline = 7,
    kPolyPolygon = 8,
    kSetWindowExt = 9,
    kSetWindowOrg = 10,
    kSetViewportExt = 11,
    kSetViewportOrg = 12,
    kEof = 14,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kMoveTo = 27,
    kSaveDC = 33,
    kRestoreDC = 34,
    kSetWorldTransform = 35,
    kModifyWorldTransform = 36,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrush = 39,
    kDeleteObject = 40,
    kAngleArc = 41,
    kEllipse = 42,
    kRectangle = 43,
    kRoundRect = 44,
    kArc = 45,
    kChord = 46,
    kPie = 47,
    kLineTo = 54,
    kArcTo = 55,
    kSetArcDirection = 57,
    kBitBlt = 76,
    kStretchBlt = 77,
    kSetDIBitsToDevice = 80,
    kStretchDIBits = 81,
    kCreateFont = 82,
    kTextOutA = 83,
    kTextOutW = 84,
    kPolyBezier16 = 85,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolyBezierTo16 = 88,
    kPolylineTo16 = 89,
    kPolyPolyline16 = 90,
    kPolyPolygon16 = 91,
    kExtCreatePen = 95,
};

// The high bit of an object index marks a stock object, and the remaining bits select which one.
constexpr uint32_t kStockObject = 0x80000000;

// The parameters of one record (after its type and size).
struct TRecord {
    uint32_t Type;
    const uint8_t* P;
    size_t N;
    // Has must hold before reading through I, U or F, which do not check bounds.
    bool Has(size_t bytes) const { return bytes <= N; }
    int32_t I(size_t at) const { return LeI32(P + at); }
    uint32_t U(size_t at) const { return LeU32(P + at); }
    float F(size_t at) const { return LeF32(P + at); }
    // A block of the record given by an offset from the record's start.
    bool Block(uint32_t offset, uint32_t bytes) const {
        // Checks that the bytes from offset to offset + bytes lie inside the parameters. The
        // subtractions avoid overflow: 20 bytes at offset 76 need N >= 88.
        return offset >= 8 && offset - 8 <= N && bytes <= N - (offset - 8);
    }
    const uint8_t* At(uint32_t offset) const { return P + (offset - 8); }
};

// Builds the Windows stock objects. Indices 0 to 4 are brushes from white to black, 5 is the null
// brush, 6 and 7 are white and black pens, 8 is the null pen, and 10 to 17 give a font with
// default fields. Any other index keeps a default object.
TMetafileDC::TObject StockObject(uint32_t index) {
    TMetafileDC::TObject o;
    const uint8_t greys[] = {255, 192, 128, 64, 0};
    if (index <= 4) {
        o.Kind = TMetafileDC::TKind::Brush;
        o.Brush.Color = {greys[index], greys[index], greys[index]};
    } else if (index == 5) {
        o.Kind = TMetafileDC::TKind::Brush;
        o.Brush.Style = 1;
    } else if (index >= 6 && index <= 8) {
        o.Kind = TMetafileDC::TKind::Pen;
        o.Pen.Color = index == 6 ? TRgb8{255, 255, 255} : TRgb8{};
        o.Pen.Style = index == 8 ? 5 : 0;
    } else if (index >= 10 && index <= 17) {
        o.Kind = TMetafileDC::TKind::Font;
    }
    return o;
}

// Points of 32 bits (or 16) after a bounds rectangle and a count at `at`.
bool ReadPoints(const TRecord& r, size_t at, uint32_t count, bool small, TContour& out) {
    const size_t size = small ? 4 : 8;
    // Each point takes 4 bytes when stored as 16 bits and 8 bytes otherwise. Dividing rather than
    // multiplying keeps the check free of overflow.
    if (at > r.N || count > (r.N - at) / size) return false;
    out.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = r.P + at + size_t(i) * size;
        out[i] = small ? TPointF{double(LeI16(p)), double(LeI16(p + 2))}
                       : TPointF{double(LeI32(p)), double(LeI32(p + 4))};
    }
    return true;
}

// A cubic Bezier path (start, then three points per curve) as a polyline.
TContour Flatten(const TContour& path) {
    // Each curve becomes 16 segments starting at the previous end point. Points at the end that do
    // not make a full triple are dropped, so 7 points give 2 curves and 33 output points.
    TContour out;
    if (path.empty()) return out;
    out.push_back(path[0]);
    constexpr int kSteps = 16;
    for (size_t i = 1; i + 2 < path.size(); i += 3) {
        const TPointF p0 = out.back(), p1 = path[i], p2 = path[i + 1], p3 = path[i + 2];
        for (int k = 1; k <= kSteps; ++k) {
            const double t = double(k) / kSteps, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            out.push_back(
                {a * p0.X + b * p1.X + c * p2.X + d * p3.X, a * p0.Y + b * p1.Y + c * p2.Y + d * p3.Y});
        }
    }
    return out;
}

void PolyRecord(TMetafileDC& dc, const TRecord& r, bool small) {
    // A 16-byte bounds rectangle and the point count come before the points.
    if (!r.Has(20)) return;
    TContour pts;
    if (!ReadPoints(r, 20, r.U(16), small, pts) || pts.empty()) return;
    // The 16-bit record types lie 83 above their 32-bit ones, so PolyBezierTo16 (88) maps to
    // PolyBezierTo (5).
    const uint32_t kind = small ? r.Type - (kPolyBezier16 - kPolyBezier) : r.Type;
    switch (kind) {
        case kPolyBezier:
            dc.Polyline(Flatten(pts));
            break;
        case kPolygon:
            dc.Polygons({pts});
            break;
        case kPolyline:
            dc.Polyline(pts);
            break;
        case kPolyBezierTo:
        case kPolylineTo:
            // The -To forms start at the current position and leave it at their last point.
            pts.insert(pts.begin(), dc.State.Pos);
            if (kind == kPolyBezierTo) pts = Flatten(pts);
            dc.Polyline(pts);
            dc.State.Pos = pts.back();
            break;
    }
}

void PolyPolyRecord(TMetafileDC& dc, const TRecord& r, bool small, bool polygon) {
    if (!r.Has(24)) return;
    const uint32_t parts = r.U(16), total = r.U(20);
    // After the 24-byte head come the per-ring counts, and the points follow the counts.
    if (parts > (r.N - 24) / 4) return;
    TContour pts;
    if (!ReadPoints(r, 24 + size_t(parts) * 4, total, small, pts)) return;
    std::vector<TContour> rings;
    size_t next = 0;
    for (uint32_t i = 0; i < parts; ++i) {
        const uint32_t count = r.U(24 + size_t(i) * 4);
        // Rings are cut from the shared point list in order. A count larger than what remains ends
        // the list there and keeps the earlier rings.
        if (count > pts.size() - next) break;
        rings.emplace_back(pts.begin() + long(next), pts.begin() + long(next + count));
        next += count;
    }
    if (polygon) {
        dc.Polygons(rings);
        return;
    }
    for (const TContour& ring : rings) dc.Polyline(ring);
}

void TextRecord(TMetafileDC& dc, const TRecord& r, bool wide) {
    // Bounds, graphics mode, scales, then the text's reference point,
    // length, offset and options.
    if (!r.Has(48)) return;
    const double x = r.I(28), y = r.I(32);
    const uint32_t count = r.U(36), offset = r.U(40);
    const uint32_t bytes = wide ? 2 : 1;
    // count is bounded by N first, so count * bytes cannot overflow; offset counts from the record
    // start.
    if (count > r.N / bytes || !r.Block(offset, count * bytes)) return;
    const uint8_t* chars = r.At(offset);
    dc.Text(
        x, y,
        wide ? Utf16LEBytesToUtf8(chars, count) : AnsiToUtf8({reinterpret_cast<const char*>(chars), count}));
}

// A device-independent bitmap block given by offsets from the record's start.
void BitmapRecord(TMetafileDC& dc, const TRecord& r, double x, double y, double w, double h, size_t at) {
    // at is where four fields start in the parameters: info offset, info size, bits offset and
    // bits size, with both offsets counting from the record start.
    if (!r.Has(at + 16)) return;
    const uint32_t infoAt = r.U(at), infoSize = r.U(at + 4), bitsAt = r.U(at + 8), bitsSize = r.U(at + 12);
    if (infoSize == 0) {  // a pattern fill with the brush
        dc.Polygons({{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}});
        return;
    }
    // Both blocks must lie inside the record; the bitmap is then drawn into the rectangle x, y, w,
    // h.
    if (!r.Block(infoAt, infoSize) || !r.Block(bitsAt, bitsSize)) return;
    dc.Bitmap(x, y, w, h, r.At(infoAt), infoSize, r.At(bitsAt), bitsSize);
}

void Play(TMetafileDC& dc, const TRecord& r) {
    TMetafileDC::TState& s = dc.State;
    switch (r.Type) {
        case kPolyBezier:
        case kPolygon:
        case kPolyline:
        case kPolyBezierTo:
        case kPolylineTo:
            PolyRecord(dc, r, false);
            break;
        case kPolyBezier16:
        case kPolygon16:
        case kPolyline16:
        case kPolyBezierTo16:
        case kPolylineTo16:
            PolyRecord(dc, r, true);
            break;
        case kPolyPolyline:
        case kPolyPolygon:
            PolyPolyRecord(dc, r, false, r.Type == kPolyPolygon);
            break;
        case kPolyPolyline16:
        case kPolyPolygon16:
            PolyPolyRecord(dc, r, true, r.Type == kPolyPolygon16);
            break;
        case kSetWindowExt:
        case kSetWindowOrg:
        case kSetViewportExt:
        case kSetViewportOrg: {
            if (!r.Has(8)) break;
            const TPointF v{double(r.I(0)), double(r.I(4))};
            // Zero extents are ignored, so an extent that has been set is never replaced by zero.
            if (r.Type == kSetWindowExt && v.X != 0 && v.Y != 0) s.WinExt = v;
            if (r.Type == kSetViewportExt && v.X != 0 && v.Y != 0) s.VpExt = v;
            if (r.Type == kSetWindowOrg) s.WinOrg = v;
            if (r.Type == kSetViewportOrg) s.VpOrg = v;
            break;
        }
        case kSetMapMode:
            if (r.Has(4)) dc.SetMapMode(int(r.U(0)));
            break;
        case kSetBkMode:
            // A mode of 2 selects an opaque background. The fill mode and arc direction below also
            // test for 2, which means winding fill and clockwise arcs.
            if (r.Has(4)) s.OpaqueBackground = r.U(0) == 2;
            break;
        case kSetPolyFillMode:
            if (r.Has(4)) s.Winding = r.U(0) == 2;
            break;
        case kSetTextAlign:
            if (r.Has(4)) s.TextAlign = r.U(0);
            break;
        case kSetTextColor:
            if (r.Has(4)) s.TextColor = ColorOf(r.U(0));
            break;
        case kSetBkColor:
            if (r.Has(4)) s.BkColor = ColorOf(r.U(0));
            break;
        case kMoveTo:
            if (r.Has(8)) dc.MoveTo(r.I(0), r.I(4));
            break;
        case kLineTo:
            if (r.Has(8)) dc.LineTo(r.I(0), r.I(4));
            break;
        case kSaveDC:
            dc.SaveDC();
            break;
        case kRestoreDC:
            if (r.Has(4)) dc.RestoreDC(r.I(0));
            break;
        case kSetWorldTransform:
        case kModifyWorldTransform: {
            if (!r.Has(r.Type == kSetWorldTransform ? 24 : 28)) break;
            double m[6];
            // Six floats: M11, M12, M21, M22, Dx, Dy. The modify record adds its mode at offset
            // 24.
            for (int i = 0; i < 6; ++i) m[i] = r.F(size_t(4 * i));
            if (r.Type == kSetWorldTransform)
                dc.SetWorld(m);
            else
                dc.ModifyWorld(m, r.U(24));
            break;
        }
        case kSelectObject:
            if (!r.Has(4)) break;
            if (r.U(0) & kStockObject)
                dc.SelectObject(StockObject(r.U(0) & ~kStockObject));
            else
                dc.SelectObject(r.U(0));
            break;
        case kDeleteObject:
            if (r.Has(4)) dc.DeleteObject(r.U(0));
            break;
        case kCreatePen: {
            if (!r.Has(20)) break;
            TMetafileDC::TObject o{.Kind = TMetafileDC::TKind::Pen};
            // The record holds the index, then the style, the width as a point of which only x is
            // kept, and the colour at 16. The low four bits of the style give the line style.
            o.Pen = {r.U(4) & 0xF, double(r.I(8)), ColorOf(r.U(16))};
            dc.SetObject(r.U(0), o);
            break;
        }
        case kExtCreatePen: {
            if (!r.Has(36)) break;
            TMetafileDC::TObject o{.Kind = TMetafileDC::TKind::Pen};
            // Style bit 0x10000 marks a geometric pen, whose stored width is kept.
            const uint32_t style = r.U(20);
            // Cosmetic pens are one pixel wide whatever their stored width.
            const double width = (style & 0x10000) ? double(r.U(24)) : 0;
            o.Pen = {style & 0xF, width, ColorOf(r.U(32))};
            dc.SetObject(r.U(0), o);
            break;
        }
        case kCreateBrush: {
            if (!r.Has(16)) break;
            TMetafileDC::TObject o{.Kind = TMetafileDC::TKind::Brush};
            // Taking the hatch index modulo 6 keeps it within the six hatch styles.
            o.Brush = {r.U(4), ColorOf(r.U(8)), int(r.U(12) % 6)};
            dc.SetObject(r.U(0), o);
            break;
        }
        case kCreateFont: {
            // The object index is followed by a 92-byte LOGFONTW: 28 bytes of fields and a
            // 32-character face name.
            if (!r.Has(4 + 92)) break;
            TMetafileDC::TObject o{.Kind = TMetafileDC::TKind::Font};
            TLogFontW& f = o.Font;
            const uint8_t* p = r.P + 4;
            f.lfHeight = LeI32(p);
            f.lfWidth = LeI32(p + 4);
            f.lfEscapement = LeI32(p + 8);
            f.lfOrientation = LeI32(p + 12);
            f.lfWeight = LeI32(p + 16);
            f.lfItalic = p[20];
            f.lfUnderline = p[21];
            f.lfStrikeOut = p[22];
            f.lfCharSet = p[23];
            for (int i = 0; i < 32; ++i) f.lfFaceName[i] = char16_t(LeU16(p + 28 + 2 * i));
            // The last character is forced to 0 so that the face name is always terminated.
            f.lfFaceName[31] = 0;
            dc.SetObject(r.U(0), o);
            break;
        }
        case kAngleArc: {
            if (!r.Has(20)) break;
            const double cx = r.I(0), cy = r.I(4), radius = r.U(8);
            const double a0 = r.F(12) * M_PI / 180, sweep = r.F(16) * M_PI / 180;
            // A non-finite angle or a sweep of more than a full turn drops the record.
            if (!std::isfinite(a0) || !std::isfinite(sweep) || std::abs(sweep) > 2 * M_PI) break;
            // Angles count counter-clockwise with y up, as the logical axes show.
            TContour pts{s.Pos};
            // The arc uses 64 segments. The list starts at the current position, so a line joins
            // that position to the start of the arc, and the position then moves to the end of the
            // arc.
            const int n = 64;
            for (int i = 0; i <= n; ++i) {
                const double a = a0 + sweep * i / n;
                pts.push_back({cx + radius * std::cos(a), cy - radius * std::sin(a)});
            }
            dc.Polyline(pts);
            s.Pos = pts.back();
            break;
        }
        case kEllipse:
        case kRectangle:
        case kRoundRect: {
            if (!r.Has(r.Type == kRoundRect ? 24 : 16)) break;
            const double l = r.I(0), t = r.I(4), rt = r.I(8), b = r.I(12);
            if (r.Type == kEllipse) dc.Ellipse(l, t, rt, b);
            if (r.Type == kRectangle) dc.Rectangle(l, t, rt, b);
            if (r.Type == kRoundRect) dc.RoundRect(l, t, rt, b, r.I(16), r.I(20));
            break;
        }
        case kArc:
        case kChord:
        case kPie:
        case kArcTo: {
            if (!r.Has(32)) break;
            const double l = r.I(0), t = r.I(4), rt = r.I(8), b = r.I(12);
            const double xs = r.I(16), ys = r.I(20), xe = r.I(24), ye = r.I(28);
            const auto kind = r.Type == kChord ? TMetafileDC::TArcKind::Chord
                              : r.Type == kPie ? TMetafileDC::TArcKind::Pie
                                               : TMetafileDC::TArcKind::Arc;
            dc.Arc(kind, l, t, rt, b, xs, ys, xe, ye);
            if (r.Type == kArcTo) dc.MoveTo(xe, ye);
            break;
        }
        case kSetArcDirection:
            if (r.Has(4)) s.Clockwise = r.U(0) == 2;
            break;
        case kTextOutA:
        case kTextOutW:
            TextRecord(dc, r, r.Type == kTextOutW);
            break;
        case kBitBlt:
        case kStretchBlt:
            // Bounds, destination, raster operation, source origin and
            // transform, background colour, usage, then the bitmap block.
            if (r.Has(92)) BitmapRecord(dc, r, r.I(16), r.I(20), r.I(24), r.I(28), 76);
            break;
        case kStretchDIBits:
            // The stretch records keep the destination size at 64 and 68. SetDIBitsToDevice draws
            // unscaled, so its source size at 32 and 36 is used.
            if (r.Has(72)) BitmapRecord(dc, r, r.I(16), r.I(20), r.I(64), r.I(68), 40);
            break;
        case kSetDIBitsToDevice:
            if (r.Has(68)) BitmapRecord(dc, r, r.I(16), r.I(20), r.I(32), r.I(36), 40);
            break;
        default:
            break;
    }
}

}  // namespace

// Walks the records as type and size pairs, where each size includes its own 8-byte head. A size
// under 8, a size that is not a multiple of 4, or one that runs past the end stops playback, as
// does the end-of-file record. The header record is never played.
void PlayEmfRecords(TMetafileDC& dc, const uint8_t* data, size_t size) {
    size_t pos = 0;
    while (size - pos >= 8) {
        const uint32_t type = LeU32(data + pos), length = LeU32(data + pos + 4);
        if (length < 8 || length % 4 != 0 || length > size - pos) return;
        if (type == kEof) return;
        if (type != kHeader) Play(dc, TRecord{type, data + pos + 8, length - 8});
        pos += length;
    }
}

}  // namespace tk3d
