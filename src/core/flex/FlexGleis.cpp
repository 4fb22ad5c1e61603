/*
 * Builds a flex's centre line from four Bézier control points. Adaptive midpoint subdivision runs
 * until a midpoint lies within 10 units of the last emitted point, near duplicates are dropped,
 * and long segments are halved. Load reads the current or old layout, moves connection point 0 to
 * the origin by shifting Position, and usually defers the build so CentreLine calls
 * BuildCentreLine on first use. For files before kVersionUnrolled the built curve is stretched by
 * 1 / cos of the slope, which PlanPolyline's scaling by the cosine then undoes.
 */
#include "flex/FlexGleis.h"

#include <cmath>

#include "layoutfile/Stream.h"

namespace tk3d {

namespace {

TExtPoint Mid(const TExtPoint& a, const TExtPoint& b) { return {(a.X + b.X) / 2, (a.Y + b.Y) / 2}; }

bool Finite(const TExtPoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

// The rounded distance test of the subdivision: far enough from the point
// emitted last to split again. A distance that cannot be rounded stops.
bool FarFrom(const TExtPoint& last, const TExtPoint& m) {
    // Example: offsets 6.4 and 7.6 round to 6 and 8, and 36 + 64 = 100 splits again; 6.4 and 7.4
    // give 85 and stop.
    const double dx = std::fabs(std::nearbyint(last.X - m.X));
    const double dy = std::fabs(std::nearbyint(last.Y - m.Y));
    constexpr double kLimit = 2147483647.0;
    if (!(dx <= kLimit) || !(dy <= kLimit)) return false;
    return dx * dx + dy * dy >= 100;
}

class TBezierBuilder {
public:
    // Each step works on the fPoints left by the one before: subdivision, then duplicate removal,
    // then densifying.
    std::vector<TExtPoint> Build(const std::array<TExtPoint, 4>& cp) {
        fPoints = Subdivision(cp);
        RemoveNearDuplicates();
        return Densify();
    }

    // fLast starts at cp[0]; cp[3] is appended at the end because subdivision never emits it
    // itself.
    std::vector<TExtPoint> Subdivision(const std::array<TExtPoint, 4>& cp) {
        fPoints = {cp[0]};
        fLast = cp[0];
        Subdivide(cp, 0);
        fPoints.push_back(cp[3]);
        return std::move(fPoints);
    }

private:
    // One split at the parameter midpoint: r2 and r3 are the successive midpoints and m the curve
    // point, with halves {a0, r2[0], r3[0], m} and {m, r3[1], r2[2], a3}. depth is 1 in the top
    // call. At kDepthLimit, or when m is near fLast, the five inner points are emitted left to
    // right instead.
    void Subdivide(const std::array<TExtPoint, 4>& a, int depth) {
        const TExtPoint r2[3] = {Mid(a[0], a[1]), Mid(a[1], a[2]), Mid(a[2], a[3])};
        const TExtPoint r3[2] = {Mid(r2[0], r2[1]), Mid(r2[1], r2[2])};
        const TExtPoint m = Mid(r3[0], r3[1]);
        ++depth;
        if (depth < TFlexGleis::kDepthLimit && FarFrom(fLast, m)) {
            Subdivide({a[0], r2[0], r3[0], m}, depth);
            Subdivide({m, r3[1], r2[2], a[3]}, depth);
            return;
        }
        for (const TExtPoint& p : {r2[0], r3[0], m, r3[1], r2[2]}) {
            fPoints.push_back(p);
            fLast = p;
        }
    }

    // A point within 0.1 mm of its predecessor (as built) goes.
    void RemoveNearDuplicates() {
        // Both coordinates must be within 0.1. Because each point is compared with its unfiltered
        // predecessor, x = 0, 0.05, 0.1 keeps only 0.
        std::vector<TExtPoint> kept{fPoints[0]};
        for (size_t i = 1; i < fPoints.size(); ++i) {
            const bool near = std::fabs(fPoints[i].X - fPoints[i - 1].X) < 0.1 &&
                              std::fabs(fPoints[i].Y - fPoints[i - 1].Y) < 0.1;
            if (!near) kept.push_back(fPoints[i]);
        }
        fPoints = std::move(kept);
    }

    // Fewer than three points are returned unchanged; the segment into the last point is never
    // halved. A segment 3 × kMaxSegment long gets midpoints at 1/4, 1/2 and 3/4 of its length.
    std::vector<TExtPoint> Densify() const {
        if (fPoints.size() < 3) return fPoints;
        std::vector<TExtPoint> out{fPoints[0]};
        for (size_t i = 0; i + 2 < fPoints.size(); ++i) {
            Halve(fPoints[i], fPoints[i + 1], 0, out);
            out.push_back(fPoints[i + 1]);
        }
        out.push_back(fPoints.back());
        return out;
    }

    // The midpoints that halving a..b until every piece is short enough
    // inserts between a and b, in order. A midpoint that is no number or
    // equals an end (far from the origin) ends the halving of that piece.
    static void Halve(const TExtPoint& a, const TExtPoint& b, int depth, std::vector<TExtPoint>& out) {
        // The negated test also returns on a NaN distance.
        if (!(PointDistance(a, b) > TFlexGleis::kMaxSegment)) return;
        // Depth and total output are both capped, so a huge segment stops gaining points once the
        // line holds kMaxLinePoints.
        if (depth >= TFlexGleis::kMaxHalvings || out.size() >= TFixedFlex::kMaxLinePoints) return;
        const TExtPoint m = Mid(a, b);
        if (!Finite(m) || m == a || m == b) return;
        Halve(a, m, depth + 1, out);
        out.push_back(m);
        Halve(m, b, depth + 1, out);
    }

    std::vector<TExtPoint> fPoints;
    TExtPoint fLast;
};

}  // namespace

std::vector<TExtPoint> BezierPolyline(const std::array<TExtPoint, 4>& controls) {
    return TBezierBuilder().Build(controls);
}

std::vector<TExtPoint> BezierSubdivision(const std::array<TExtPoint, 4>& controls) {
    return TBezierBuilder().Subdivision(controls);
}

// The peeked version picks the layout before any base section is read: current files carry the
// full TRadiusFlex sections, older ones only the flex base and the flex's own fields.
void TFlexGleis::Load(TCLStream& stream) {
    const uint16_t v = PeekVersion(stream);
    if (v >= kVersionCurrentForm) {
        TRadiusFlex::Load(stream);
        fMaxIt = stream.ReadSmallInt();
        ReadControlPoints(stream);
    } else {
        LoadOldForm(stream);
    }
    // Runs for both layouts, once the connection points are loaded.
    NormalizeConnections();
    // Current files store no centre line; one that does not match its own
    // count cannot be trusted either.
    if (v < kVersionCurrentForm || Version >= kVersionRebuilt || !PointBlockComplete()) DeferCentreLine();
}

// Reached only through CentreLine's one-time build.
void TFlexGleis::BuildCentreLine() {
    BuildCurve();
    if (Version < kVersionUnrolled) UnrollForSlope();
}

// This layout stores the two flags in the opposite order to TFixedFlex (outline first); the
// control points are shifted so the first lies at the origin.
void TFlexGleis::LoadOldForm(TCLStream& stream) {
    TFlexBase::Load(stream);
    stream.Skip(stream.Is32BitFile ? 2 + 4 + 10 : 2 + 10);
    fMaxIt = stream.ReadSmallInt();
    ReadControlPoints(stream);
    const bool keepOutline = stream.ReadBoolean();
    const bool keepLine = stream.ReadBoolean();
    fCacheFlags = uint8_t((keepOutline ? kKeepOutline : 0) | (keepLine ? kKeepCentreLine : 0));
    const TExtPoint origin = fControlPoints[0];
    for (TExtPoint& p : fControlPoints) p = {p.X - origin.X, p.Y - origin.Y};
}

void TFlexGleis::ReadControlPoints(TCLStream& stream) {
    for (TExtPoint& p : fControlPoints) {
        p.X = stream.ReadExtended();
        p.Y = stream.ReadExtended();
    }
}

// Position takes up point 0's offset and point 1 moves back by it, so both keep their document
// positions. Example: Position (100, 50), point 0 (10, 5) and point 1 (40, 5) become (110, 55),
// (0, 0) and (30, 0). A non-finite point 0 changes nothing.
void TFlexGleis::NormalizeConnections() {
    if (ConnectionCount() == 0) return;
    TAnschlussPunkt& first = Point(0);
    const TExtPoint start = first.fPosition;
    if (!Finite(start)) return;
    if (ConnectionCount() >= 2) {
        TAnschlussPunkt& second = Point(1);
        second.fPosition = {second.fPosition.X - start.X, second.fPosition.Y - start.Y};
    }
    Position = {Position.X + start.X, Position.Y + start.Y};
    first.fPosition = {0, 0};
}

// A non-finite control point leaves the line empty, which PaintGL then draws nothing for.
void TFlexGleis::BuildCurve() {
    fPoints.clear();
    for (const TExtPoint& p : fControlPoints)
        if (!Finite(p)) return;
    fPoints = BezierPolyline(fControlPoints);
}

// Each segment is lengthened by 1 / cos in its own direction, so a cosine of 0.8 turns a 20-unit
// chain into 25. End control point 3 moves to the new end and point 2 moves by the same shift,
// keeping the end tangent, then the curve is rebuilt. A zero slope, fewer than two points or a
// cosine not above 0 change nothing.
void TFlexGleis::UnrollForSlope() {
    const double s = SnapZero(fSlope);
    if (s == 0 || fPoints.size() < 2) return;
    const double c = std::cos(SlopeToAngle(s));
    if (!(c > 0)) return;
    std::vector<TExtPoint> unrolled{fPoints[0]};
    for (size_t i = 1; i < fPoints.size(); ++i) {
        const double d = PointDistance(fPoints[i - 1], fPoints[i]) / c;
        const double theta = DirectionAngle(fPoints[i - 1], fPoints[i]);
        const TExtPoint& last = unrolled.back();
        unrolled.push_back({last.X + d * std::cos(theta), last.Y + d * std::sin(theta)});
    }
    const TExtPoint shift = {unrolled.back().X - fControlPoints[3].X, unrolled.back().Y - fControlPoints[3].Y};
    fControlPoints[3] = unrolled.back();
    fControlPoints[2] = {fControlPoints[2].X + shift.X, fControlPoints[2].Y + shift.Y};
    BuildCurve();
}

}  // namespace tk3d
