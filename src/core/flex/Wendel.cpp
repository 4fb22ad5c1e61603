/*
 * Loads helix and flexible-arc parameters, bounds a helix by the circle of its first curved rail
 * line, and formats the parameter text both kinds show. Length, rise and text all derive from the
 * turns, rest angle, radius and height read in Load.
 */
#include "flex/Wendel.h"

#include <cmath>

#include "layoutfile/GlobalState.h"
#include "layoutfile/Stream.h"
#include "tracks/RailLines.h"
#include "tracks/TrackHelpers.h"

namespace tk3d {

void TWendel::Load(TCLStream& stream) {
    TFlexBase::Load(stream);
    fTurns = stream.Is32BitFile ? stream.ReadInteger() : stream.ReadSmallInt();
    fRadius = ReadFiniteOrZero(stream);
    fProjectedRadius = ReadFiniteOrZero(stream);
    fRestAngle = ReadFiniteOrZero(stream);
    fHeight = ReadFiniteOrZero(stream);
}

TRect TWendel::GetMyRect(bool withLabels) {
    const auto* arc = Lines.Count() > 0 ? dynamic_cast<const TBogenSchienenLinie*>(Lines.Items(0)) : nullptr;
    // Within half a turn the arc bounds the piece. With more, the full circle around the arc's
    // centre is taken so every side the helix reaches is covered.
    if ((fTurns == 0 && fRestAngle <= kPi) || !arc) return TFlexBase::GetMyRect(withLabels);
    const TExtPoint c = arc->Centre();
    const double r = std::fabs(arc->fRadius);
    TRect rect = EmptyUnionRect();
    WidenByPoint(rect, RoundPoint({c.X - r, c.Y - r}));
    WidenByPoint(rect, RoundPoint({c.X + r, c.Y + r}));
    UnionRect(rect, NormalizedRect(arc->GetMyRect()));
    const int64_t w = LineWidth;
    // Left and Bottom move down by the line width and Right and Top up, then the box is shifted by
    // the rounded Position.
    rect = {SatAdd(rect.Left, -w), SatAdd(rect.Top, w), SatAdd(rect.Right, w), SatAdd(rect.Bottom, -w)};
    const TPoint pos = RoundPoint(Position);
    rect = OffsetRect(rect, pos.X, pos.Y);
    if (withLabels) UnionRect(rect, TFlexBase::GetMyRect(true));
    return rect;
}

double TWendel::RisePerTurn() const {
    const double length = GetLength();
    if (length == 0 || !std::isfinite(length)) return 0;
    // Since length is the total angle times the radius, this equals 2π·Δh divided by the total
    // angle: two turns rising 100 give 50 per turn.
    const double rise = fRadius * 2 * kPi * std::fabs(PointHeight(0) - PointHeight(1)) / length;
    return std::isfinite(rise) ? rise : 0;
}

std::string TWendel::UnitText() { return GlobalSettings.InchUnits() ? " \"" : " mm"; }

std::string TWendel::GetParamText() const {
    const std::string unit = UnitText();
    return "Radius: " + FormatFixed(ToInches(fRadius), 1) + unit + "\rHöhe: " + FormatFixed(ToInches(fHeight), 1) +
           unit + "\r" + std::to_string(fTurns) + " ganze Umdrehungen - " + FormatFixed(ToInches(RisePerTurn()), 1) +
           unit + " pro Umdrehung";
}

std::string TFlexBogen::GetParamText() const {
    return "Radius: " + FormatFixed(ToInches(fRadius), 1) + UnitText() + "\rWinkel: " +
           FormatFixed(RadToDeg(fRestAngle), 1) + "°";
}

}  // namespace tk3d
