/*
 * Loads free polylines with a line width, flattens their outline segments to points, sums their
 * lengths and widens their rectangle by the width. The dimension line adds a font, text fields and
 * unit options. It formats the polyline's length in the layout's units and grows the rectangle
 * further for its text.
 */
#include "drawables/Draht.h"

#include <algorithm>
#include <cmath>

#include "layoutfile/GlobalState.h"
#include "layoutfile/Stream.h"
#include "platform/FontMetrics.h"

namespace tk3d {

namespace {

// Plain outline segments answer no length of their own.
double SegmentLength(const TGeradeLinie& line) {
    // Arcs are measured along the arc, and a full circle always takes 2π. Example: radius 100 and
    // sweep π/2 give about 157.08. fabs covers negative sweeps.
    if (const auto* arc = dynamic_cast<const TBogenLinie*>(&line)) {
        const double sweep = dynamic_cast<const TKreisLinie*>(arc) ? 2 * kPi : arc->fSweep;
        return std::fabs(arc->fRadius * sweep);
    }
    return PointDistance(line.fStart, line.fEnd);
}

TRect Inflated(const TRect& r, int64_t dx, int64_t dy) {
    // The empty union rectangle is returned as it is, so it is never grown into a real area.
    if (IsEmptyUnionRect(r)) return r;
    // Top grows by +dy and Bottom by -dy, so on this Y axis Top lies above Bottom.
    return {SatAdd(r.Left, -dx), SatAdd(r.Top, dy), SatAdd(r.Right, dx), SatAdd(r.Bottom, -dy)};
}

}  // namespace

void TDraht::Load(TCLStream& stream) {
    TRailObject::Load(stream);
    // 16-bit files store the width as a 16-bit integer.
    Width = stream.Is32BitFile ? stream.ReadInteger() : ReadInt16(stream);
}

std::vector<TPoint> TDraht::PolylinePoints() const {
    std::vector<TPoint> points;
    points.reserve(size_t(Lines.Count()) + 1);
    const TGeradeLinie* last = nullptr;
    Lines.ForEach([&](const TGeradeLinie& line) {
        points.push_back(RoundPoint(line.fStart));
        last = &line;
    });
    // The last segment's end point closes the polyline; with no segments the result is empty.
    if (last) points.push_back(RoundPoint(last->fEnd));
    return points;
}

double TDraht::GetLength() const {
    double length = 0;
    Lines.ForEach([&](const TGeradeLinie& line) { length += SegmentLength(line); });
    return length;
}

TRect TDraht::GetMyRect(bool withLabels) {
    return Inflated(TRailObject::GetMyRect(withLabels), Width, Width);
}

void TMass::Load(TCLStream& stream) {
    TDraht::Load(stream);
    Font.Load(stream, Version, false);
    TxtColor = stream.ReadCardinal();
    Mark = stream.ReadByte();
    // Older versions store no unit fields, so the unit is shown with one decimal and option 1.
    if (Version >= kVersionUnitFields) {
        ShowUnit = stream.ReadBoolean();
        Option = stream.ReadByte();
        Decimals = stream.ReadInteger();
    } else {
        ShowUnit = true;
        Option = 1;
        Decimals = 1;
    }
}

void TMass::AfterLoad(const TFontTable& fontTable) {
    // The stored font number is turned into the table's font.
    Font.Resolve(fontTable);
    TDraht::AfterLoad(fontTable);
}

std::string TMass::DimensionText() const { return DimensionText(GetLength()); }

// Example: 1234.5 mm with one decimal gives "1234.5 mm", or 1.2345 in metres on a large layout.
// Inches come from the length divided by 25.4.
std::string TMass::DimensionText(double length) const {
    // The file's number reaches a format's precision: one digit.
    const int d = std::clamp(Decimals, 0, 9);
    const bool large = IsLargeLayout();
    if (GlobalSettings.InchUnits()) {
        const double inches = length / 25.4;
        if (large) return FormatFeetInches(inches, d);
        return FormatNumber(inches, d) + (ShowUnit ? " \"" : "");
    }
    if (large) return FormatNumber(length / 1000, d) + (ShowUnit ? " m" : "");
    return FormatNumber(length, d) + (ShowUnit ? " mm" : "");
}

TRect TMass::GetMyRect(bool withLabels) {
    // A fixed 20-unit margin is added first; with labels, the rectangle also grows by the text
    // height on each side.
    TRect r = Inflated(TDraht::GetMyRect(withLabels), 20, 20);
    if (!withLabels) return r;
    const int64_t cy = MeasureText(Font.LogFont(), DimensionText()).cy;
    return Inflated(r, cy, cy);
}

}  // namespace tk3d
