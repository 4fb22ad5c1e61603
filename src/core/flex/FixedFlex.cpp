/*
 * Reads a fixed flex's own stored section (point block, old cache sizes, clearance lists and cache
 * flags, chosen by object version) and derives its geometry from the centre line: length, plan
 * projection, band outline, bounding rect, smallest radius and edge lengths. Every geometric
 * method reads the line through CentreLine, which, for classes that defer it, calls
 * BuildCentreLine once under fBuilt before returning fPoints. The variants add a reference index
 * and distance, a radius in the length text and a free text. TFlexParallele's stored index becomes
 * a pointer only in AfterLoad, by lookup in its Owner.
 */
#include "flex/FixedFlex.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "layoutfile/GlobalState.h"
#include "layoutfile/Stream.h"
#include "layoutfile/TKObjectList.h"
#include "tracks/TrackHelpers.h"

namespace tk3d {

namespace {

// Modulus of the point block's 16-bit byte count: a block of 65536 bytes or more is stored as its
// remainder.
constexpr int64_t kWrap = 65536;

// A count of 0 gives nullptr rather than an empty list, so callers test the pointer.
std::unique_ptr<TPointArrayClass> ReadClearance(TCLStream& stream) {
    const int32_t count = stream.ReadCount(8);
    if (count == 0) return nullptr;
    auto list = std::make_unique<TPointArrayClass>();
    for (int32_t i = 0; i < count; ++i) {
        TPoint p;
        p.X = stream.ReadInteger();
        p.Y = stream.ReadInteger();
        list->AddPoint(p);
    }
    return list;
}

// A null list leaves r unchanged.
void WidenByPoints(TRect& r, const TPointArrayClass* list) {
    if (!list) return;
    for (const TPoint& p : list->Items()) WidenByPoint(r, p);
}

}  // namespace

// From kSectionEnd the fixed section is framed by a stored 64-bit size; the guard's Finish runs
// only after the whole section is read.
void TFixedFlex::Load(TCLStream& stream) {
    TFlexBase::Load(stream);
    std::optional<TCLStream::TSectionGuard> section;
    if (Version >= kSectionEnd) section.emplace(stream, stream.ReadInt64());
    ReadFixedSection(stream);
    if (section) section->Finish();
}

// Before kVersionPoints the section holds nothing. fCacheFlags comes from one of three places: the
// old cache sizes (before kVersionCacheFlagBytes), two booleans (up to kVersionCacheFlags), or one
// byte after the clearance lists (from kVersionCacheFlags on).
void TFixedFlex::ReadFixedSection(TCLStream& stream) {
    const uint16_t v = Version;
    if (v < kVersionPoints) return;
    const int32_t count = stream.ReadInteger();
    // A negative point count cannot size a block, so the read fails.
    if (count < 0) throw EReadError();
    fExtra = stream.ReadExtended();
    // The old caches are rebuilt when needed; only their sizes matter.
    const uint16_t lineCache = stream.ReadWord();
    stream.Skip(lineCache);
    const uint16_t outlineCache = stream.ReadWord();
    stream.Skip(outlineCache);
    ReadPointBlock(stream, count);
    if (v >= kVersionCacheFlagBytes && v < kVersionCacheFlags) {
        const bool keepLine = stream.ReadBoolean();
        const bool keepOutline = stream.ReadBoolean();
        fCacheFlags = uint8_t((keepLine ? kKeepCentreLine : 0) | (keepOutline ? kKeepOutline : 0));
    } else if (v < kVersionCacheFlagBytes) {
        // A nonzero old cache size means that cache was kept; for example, sizes 0 and 40 give
        // kKeepOutline alone, value 1.
        fCacheFlags = uint8_t((lineCache ? kKeepCentreLine : 0) | (outlineCache ? kKeepOutline : 0));
    }
    // From kVersionClearanceTable the lists are always stored; from kVersionClearanceEdge up to
    // it, only when ClearanceListsFollow finds room left in the frame.
    if (v >= kVersionClearanceTable || (v >= kVersionClearanceEdge && ClearanceListsFollow(stream))) {
        fClearance1 = ReadClearance(stream);
        fClearance2 = ReadClearance(stream);
    }
    if (v >= kVersionCacheFlags) fCacheFlags = stream.ReadByte();
}

// typeid compares the dynamic type, so subclasses, whose own fields follow this section, never
// read lists on this path.
bool TFixedFlex::ClearanceListsFollow(const TCLStream& stream) const {
    // Only a plain fixed flex of a 32-bit file ends its frame right after
    // this section: the bytes left there decide.
    return stream.Is32BitFile && typeid(*this) == typeid(TFixedFlex) && stream.Remaining() >= 8;
}

// Points are 20 bytes each (two extended values). Example: 4000 points take 80000 bytes, stored as
// 80000 - 65536 = 14464. When the frame holds 80000 more bytes, all 4000 are read. Otherwise only
// 14464 / 20 = 723 points are read and the other 4 bytes are skipped.
void TFixedFlex::ReadPointBlock(TCLStream& stream, int32_t count) {
    const int64_t stated = stream.ReadWord();
    const int64_t full = int64_t(count) * kPointSize;
    int64_t bytes = stated;
    // A block too long for its 16-bit byte count was written whole with the
    // count wrapped: when the frame holds all of it, it is taken whole.
    if (full != stated && full >= kWrap && full % kWrap == stated && full <= stream.Remaining()) bytes = full;
    // A block running past the frame fails the read.
    if (bytes > stream.Remaining()) throw EReadError();
    // take never exceeds count, so surplus block bytes are skipped rather than read as points.
    const int64_t take = std::min<int64_t>(count, bytes / kPointSize);
    fPoints.clear();
    fPoints.reserve(size_t(take));
    for (int64_t i = 0; i < take; ++i) {
        const double x = stream.ReadExtended();
        const double y = stream.ReadExtended();
        // A point that is no number has no place on the line.
        if (std::isfinite(x) && std::isfinite(y)) fPoints.push_back({x, y});
    }
    stream.Skip(bytes - take * kPointSize);
    // Complete only when every counted point was in the block and none was dropped as non-finite;
    // TFlexGleis rebuilds its line when this is false.
    fBlockComplete = take == count && int64_t(fPoints.size()) == take;
}

const std::vector<TExtPoint>& TFixedFlex::CentreLine() const {
    // call_once runs the build at most once, also when several threads ask; the const_cast is
    // needed because the build writes fPoints from this const accessor.
    if (fDeferred) std::call_once(fBuilt, [this] { const_cast<TFixedFlex*>(this)->BuildCentreLine(); });
    return fPoints;
}

double TFixedFlex::GetLength() const {
    const std::vector<TExtPoint>& p = CentreLine();
    double sum = 0;
    // The length is measured along the slope, not projected; an empty or one-point line gives 0.
    for (size_t i = 1; i < p.size(); ++i) sum += PointDistance(p[i - 1], p[i]);
    return sum;
}

// Each segment keeps its direction and is scaled by the cosine, chained from the first point; for
// example, a cosine of 0.8 makes a 10-unit segment 8. A cosine of exactly 1, an empty line or a
// non-finite cosine returns the line unchanged.
std::vector<TExtPoint> TFixedFlex::PlanPolyline() const {
    const std::vector<TExtPoint>& p = CentreLine();
    const double c = std::cos(SlopeToAngle(fSlope));
    if (c == 1 || p.empty() || !std::isfinite(c)) return p;
    std::vector<TExtPoint> q(p.size());
    q[0] = p[0];
    for (size_t i = 1; i < p.size(); ++i) {
        const double d = PointDistance(p[i - 1], p[i]);
        const double theta = DirectionAngle(p[i - 1], p[i]);
        q[i] = {q[i - 1].X + c * d * std::cos(theta), q[i - 1].Y + c * d * std::sin(theta)};
    }
    return q;
}

// X holds the sine and Y the cosine, so Outline's offset (-sin, +cos) is the left normal of a
// direction (cos, sin); fewer than two points give no directions.
std::vector<TExtPoint> TFixedFlex::OutlineDirections(const std::vector<TExtPoint>& q) {
    const size_t n = q.size();
    if (n < 2) return {};
    std::vector<TExtPoint> d(n);
    for (size_t i = 0; i < n; ++i) {
        const double theta = i + 1 < n ? DirectionAngle(q[i], q[i + 1]) : DirectionAngle(q[n - 2], q[n - 1]);
        d[i] = {std::sin(theta), std::cos(theta)};
    }
    return d;
}

// Left-edge point i goes to out[i] and right-edge point i to out[2n-1-i], so the ring runs up one
// edge and back down the other; n = 3 puts the left points at 0, 1, 2 and the right at 5, 4, 3. A
// mismatched direction count gives an empty outline.
std::vector<TPoint> TFixedFlex::Outline(const std::vector<TExtPoint>& q, const std::vector<TExtPoint>& directions,
                                        double width) {
    const size_t n = q.size();
    if (n < 2 || directions.size() != n) return {};
    std::vector<TPoint> out(2 * n);
    const double h = width / 2;
    for (size_t i = 0; i < n; ++i) {
        const double dx = h * directions[i].X, dy = h * directions[i].Y;
        out[i] = RoundPoint({q[i].X - dx, q[i].Y + dy});
        out[2 * n - 1 - i] = RoundPoint({q[i].X + dx, q[i].Y - dy});
    }
    return out;
}

std::vector<TPoint> TFixedFlex::Outline(const std::vector<TExtPoint>& q, double width) {
    return Outline(q, OutlineDirections(q), width);
}

// The plan bounds are widened by half the band width, joined with the raw clearance points when
// flag and setting allow, then moved by the rounded Position into document coordinates and united
// with the base rect.
TRect TFixedFlex::GetMyRect(bool withLabels) {
    TRect r = TFlexBase::GetMyRect(withLabels);
    TRect own = EmptyUnionRect();
    const std::vector<TExtPoint> plan = PlanPolyline();
    // Takes the larger of the drawing half width and half the rounded track width, never below 0;
    // for example, 3 and a track width of 16.4 (16, half 8) give 8.
    const int64_t half = std::max<int64_t>({int64_t(fDrawHalfWidth), RoundToInt64(fTrackWidth) / 2, 0});
    for (const TExtPoint& p : plan) WidenByPoint(own, RoundPoint(p));
    if (!IsEmptyUnionRect(own))
        own = {SatAdd(own.Left, -half), SatAdd(own.Top, half), SatAdd(own.Right, half), SatAdd(own.Bottom, -half)};
    if (HasTrackFlag(kClearanceFlag) && GlobalSettings.OutlinesInRect()) {
        WidenByPoints(own, fClearance1.get());
        WidenByPoints(own, fClearance2.get());
    }
    // An empty own rect (no points, no clearance points) leaves the base rect as it is.
    if (!IsEmptyUnionRect(own)) {
        const TPoint pos = RoundPoint(Position);
        UnionRect(r, OffsetRect(own, pos.X, pos.Y));
    }
    return r;
}

// At each point with two neighbours on both sides, the chords p[i-2]→p[i] and p[i]→p[i+2] turn by
// d over a four-segment path of length l, giving r = l / (2d). Example: points 10 apart on a
// circle of radius 100 turn by 0.2 over l = 40, so r = 40 / 0.4 = 100. Turns of 1e-5 or less count
// as straight and are skipped.
double TFixedFlex::SmallestRadius() const {
    const std::vector<TExtPoint>& p = CentreLine();
    const size_t n = p.size();
    if (n <= 4) return 0;
    double best = 2147483647;
    bool found = false;
    for (size_t i = 2; i + 3 <= n; ++i) {
        const double a = DirectionAngle(p[i - 2], p[i]);
        const double b = DirectionAngle(p[i], p[i + 2]);
        double d = a;
        AddAngleSigned(d, -b);
        if (!std::isfinite(d) || std::fabs(d) <= 1e-5) continue;
        const double l = PointDistance(p[i - 2], p[i - 1]) + PointDistance(p[i - 1], p[i]) +
                         PointDistance(p[i], p[i + 1]) + PointDistance(p[i + 1], p[i + 2]);
        const double r = std::fabs(l / (2 * d));
        if (!std::isfinite(r)) continue;
        found = true;
        best = std::min(best, r);
    }
    return found ? best : 0;
}

// side +1 offsets each stored point left of its outgoing direction by half the track width, -1
// right; the last point takes the last segment's direction. This follows the stored line, not the
// plan line.
double TFixedFlex::EdgeLength(double side) const {
    const std::vector<TExtPoint>& p = CentreLine();
    const size_t n = p.size();
    if (n < 2) return 0;
    const double h = side * fTrackWidth / 2;
    auto edge = [&](size_t i) {
        const double theta =
            i + 1 < n ? DirectionAngle(p[i], p[i + 1]) : DirectionAngle(p[n - 2], p[n - 1]);
        return TExtPoint{p[i].X - h * std::sin(theta), p[i].Y + h * std::cos(theta)};
    };
    double sum = 0;
    TExtPoint last = edge(0);
    for (size_t i = 1; i < n; ++i) {
        const TExtPoint e = edge(i);
        sum += PointDistance(last, e);
        last = e;
    }
    return sum;
}

// Shared by the parameter label and TRadiusFlex's length text.
std::string SmallestRadiusText(double radius) {
    return "Kleinster Radius: " + FormatFixed(ToInches(radius), 1) + " " + LengthUnitSuffix();
}

std::string TFixedFlex::GetParamText() const { return SmallestRadiusText(SmallestRadius()); }

// Older versions store no reference, so the index stays -1 and the distance 0.
void TFlexParallele::Load(TCLStream& stream) {
    TFixedFlex::Load(stream);
    if (Version < kVersionReference) return;
    fReferenceIndex = stream.ReadInteger();
    fDistance = ReadFiniteOrZero(stream);
}

void TFlexParallele::AfterLoad(const TFontTable& fontTable) {
    TFixedFlex::AfterLoad(fontTable);
    // Cleared first, so a repeated AfterLoad never keeps a stale pointer.
    fReference = nullptr;
    if (!Owner || fReferenceIndex < 0 || fReferenceIndex >= Owner->Count()) return;
    // An object that is not a TFixedFlex gives null here; the flex itself is refused below.
    auto* target = dynamic_cast<TFixedFlex*>(Owner->Items(fReferenceIndex));
    if (target != this) fReference = target;
}

std::string TRadiusFlex::LaengeStr() const { return TFixedFlex::LaengeStr() + "/" + SmallestRadiusText(SmallestRadius()); }

// The free text follows the whole fixed section, so it is read after TFixedFlex::Load has closed
// that frame.
void TCustomFlex::Load(TCLStream& stream) {
    TFixedFlex::Load(stream);
    fCustomText = stream.ReadString();
}

// Each non-empty text is appended after a carriage return; fExtraText is never read in Load.
std::string TCustomFlex::GetParamText() const {
    std::string text = TFixedFlex::GetParamText();
    for (const std::string* extra : {&fCustomText, &fExtraText})
        if (!extra->empty()) text += "\r" + *extra;
    return text;
}

}  // namespace tk3d
