#include "ride/RouteCentreLine.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "flex/FixedFlex.h"
#include "tracks/RailLines.h"
#include "tracks/Schiene.h"

namespace tk3d {

namespace {

// A plan point of the piece's own frame and the height its line gives it
// (used where the piece is not two-ended).
struct TPlanPoint {
    double X = 0;
    double Y = 0;
    double Z = 0;
};
using TPlan = std::vector<TPlanPoint>;

bool IsFinite(const TExtPoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

int ArcSteps(double radius, double sweep) {
    double step = DegToRad(1);
    if (radius > kArcChordError) step = std::min(step, 2 * std::acos(1 - kArcChordError / radius));
    const double n = std::ceil(std::fabs(sweep) / step);
    return n >= 1 ? int(std::min(n, double(kMaxArcSteps))) : 1;
}

// The line from start to end, as drawn: arcs about their exact centre.
TPlan LinePoints(const TGeradeLinie& line, double z) {
    const auto* arc = dynamic_cast<const TBogenSchienenLinie*>(&line);
    if (!arc) return {{line.fStart.X, line.fStart.Y, z}, {line.fEnd.X, line.fEnd.Y, z}};
    if (!std::isfinite(arc->fRadius) || !std::isfinite(arc->fSweep) || !std::isfinite(arc->fStartAngle)) return {};
    const TExtPoint c = arc->Centre();
    const int n = ArcSteps(arc->fRadius, arc->fSweep);
    TPlan out(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double theta = arc->fStartAngle + arc->fSweep * double(i) / n;
        out[size_t(i)] = {c.X + arc->fRadius * std::sin(theta), c.Y - arc->fRadius * std::cos(theta), z};
    }
    return out;
}

double SquaredDistance(const TExtPoint& a, const TPlanPoint& b) {
    return (a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y);
}

// The state's lines chained from its first point: each line runs from the
// end nearer to where the last one stopped.
TPlan ChainedLines(const TSchiene& piece, const TTrackState& state) {
    TPlan out;
    const bool level = !piece.IsTwoEnded();
    std::optional<TExtPoint> at;
    if (state.fFrom) at = state.fFrom->fPosition;
    for (const TGeradeLinie* line : state.fLines.Lines) {
        if (!line || !IsFinite(line->fStart) || !IsFinite(line->fEnd)) continue;
        const auto* rail = dynamic_cast<const TGeradeSchienenLinie*>(line);
        const double z = level ? piece.PointHeight(0) + (rail ? rail->fHeightOffset : 0) : 0;
        TPlan points = LinePoints(*line, z);
        if (points.empty()) continue;
        const bool backward = at ? SquaredDistance(*at, points.back()) < SquaredDistance(*at, points.front())
                                 : line->IsBackward();
        if (backward) std::reverse(points.begin(), points.end());
        out.insert(out.end(), points.begin(), points.end());
        at = TExtPoint{out.back().X, out.back().Y};
    }
    if (out.empty() && state.fFrom && state.fTo) {
        const double z = level ? piece.PointHeight(0) : 0;
        for (const TAnschlussPunkt* p : {state.fFrom, state.fTo}) out.push_back({p->fPosition.X, p->fPosition.Y, z});
    }
    return out;
}

// A two-ended piece climbs from the first point's height to the last's,
// evenly by distance.
void ClimbByDistance(TPlan& plan, double from, double to) {
    double total = 0;
    for (size_t i = 1; i < plan.size(); ++i)
        total += std::hypot(plan[i].X - plan[i - 1].X, plan[i].Y - plan[i - 1].Y);
    double run = 0;
    for (size_t i = 0; i < plan.size(); ++i) {
        if (i > 0) run += std::hypot(plan[i].X - plan[i - 1].X, plan[i].Y - plan[i - 1].Y);
        plan[i].Z = total > 0 ? from + (to - from) * run / total : from;
    }
}

// A flex's centre line with its heights spread evenly over its points from
// point 0 to point 1, as its body is drawn.
TPlan FlexLine(const TFixedFlex& flex) {
    const std::vector<TExtPoint> q = flex.PlanPolyline();
    const double h0 = flex.PointHeight(0);
    const double h1 = flex.ConnectionCount() >= 2 ? flex.PointHeight(1) : h0;
    double dz = q.size() > 1 ? (h1 - h0) / double(q.size() - 1) : 0;
    if (!std::isfinite(dz)) dz = 0;
    TPlan out;
    out.reserve(q.size());
    for (size_t i = 0; i < q.size(); ++i) out.push_back({q[i].X, q[i].Y, h0 + double(i) * dz});
    return out;
}

}  // namespace

std::vector<TDPoint> StateCentreLine(const TSchiene& piece, const TTrackState& state, bool reversed) {
    TPlan plan;
    if (const auto* flex = dynamic_cast<const TFixedFlex*>(&piece)) {
        plan = FlexLine(*flex);
        // The flex's line runs from point 0; a state from point 1 runs back.
        if (state.fFrom && piece.ConnectionCount() >= 2 && state.fFrom == &piece.Point(1))
            std::reverse(plan.begin(), plan.end());
    } else {
        plan = ChainedLines(piece, state);
        if (piece.IsTwoEnded())
            ClimbByDistance(plan, state.fFrom ? state.fFrom->fHeight : piece.PointHeight(0),
                            state.fTo ? state.fTo->fHeight : piece.PointHeight(1));
    }
    if (reversed) std::reverse(plan.begin(), plan.end());
    const double lift = piece.IsBlockTrack() ? TSchiene::kBlockHeight : kRailHeadLift;
    const TExtPoint at = piece.Position;
    std::vector<TDPoint> out;
    out.reserve(plan.size());
    for (const TPlanPoint& p : plan) {
        const TDPoint q{p.X + at.X, p.Y + at.Y, p.Z + lift};
        if (std::isfinite(q.X) && std::isfinite(q.Y) && std::isfinite(q.Z)) out.push_back(q);
    }
    return out;
}

}  // namespace tk3d
