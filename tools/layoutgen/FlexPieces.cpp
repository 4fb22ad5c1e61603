#include "FlexPieces.h"

#include <cmath>

namespace tk3d::gen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180;

// Flex pieces of a quarter metre and more, with centre lines as the planner
// stores them: arcs with a point every 20 mm, Bezier flex rebuilt with
// segments of at most 4 mm, transition curves sampled every millimetre
// (every point of a centre line costs about as much to draw as a one-degree
// step of a sectional curve).
constexpr double kArcRadii[] = {400, 600, 900};
constexpr double kArcSweeps[] = {20 * kDegree, 40 * kDegree};
constexpr double kArcPointSpacing = 20;
constexpr double kBezierLengths[] = {200, 300};
constexpr double kBezierOffsets[] = {30, 80};
constexpr double kTransitionRadii[] = {200, 300};
constexpr double kTransitionAngles[] = {6 * kDegree, 9 * kDegree};

// An arc turning left (side +1) or right from the origin along +X, with a
// point every few millimetres.
std::vector<tk3dw::WXY> ArcLine(double radius, double sweep, int side) {
    const int steps = std::max(2, int(std::ceil(radius * sweep / kArcPointSpacing)));
    std::vector<tk3dw::WXY> line;
    for (int i = 0; i <= steps; ++i) {
        const double a = sweep * i / steps;
        line.push_back({radius * std::sin(a), side * radius * (1 - std::cos(a))});
    }
    return line;
}

}  // namespace

tk3dw::WTrack RandomFlex(TSplitMix& rng, const tk3dw::WPlacement& at, int side, const tk3dw::WTrackStyle& style) {
    switch (rng.Below(3)) {
        case 0:
            return tk3dw::AsTrack(
                tk3dw::FixedFlexTrack(ArcLine(rng.Pick(kArcRadii), rng.Pick(kArcSweeps), side), at, style));
        case 1: {
            const double length = rng.Pick(kBezierLengths), offset = side * rng.Pick(kBezierOffsets);
            return tk3dw::AsTrack(tk3dw::BezierFlexTrack(
                {tk3dw::WXY{0, 0}, {length / 3, 0}, {2 * length / 3, offset}, {length, offset}}, at, style));
        }
        default:
            return tk3dw::AsTrack(tk3dw::TransitionTrack(rng.Pick(kTransitionRadii), rng.Pick(kTransitionAngles), 3,
                                                         side < 0, at, style));
    }
}

std::vector<TTrackEnd> LayFlexBranch(TTrackPlan& plan, TTrackEnd from, const tk3dw::WTrackStyle& style) {
    constexpr double kHelixRadius = 450;
    constexpr double kSecondLevel = 270;  // above the branch's level
    constexpr double kEntryAngle = 15 * kDegree;

    const tk3dw::WFlex straight = tk3dw::FixedFlexTrack({{0, 0}, {150, 0}, {300, 0}}, plan.Beyond(from), style);
    TTrackEnd end = plan.Lay(tk3dw::AsTrack(straight), from);
    // A siding laid parallel beside the straight, joined to nothing.
    const TTrackEnd siding = plan.Lay(tk3dw::AsTrack(tk3dw::ParallelFlexTrack(straight, end.Piece, 70, style)));

    end = plan.Lay(tk3dw::AsTrack(tk3dw::TransitionTrack(500, kEntryAngle, 3, true, plan.Beyond(end), style)), end);
    end = plan.Lay(tk3dw::AsTrack(tk3dw::BezierFlexTrack(
                       {tk3dw::WXY{0, 0}, {250, 0}, {350, 150}, {600, 150}}, plan.Beyond(end), style)),
                   end);
    end = plan.Lay(
        tk3dw::AsTrack(tk3dw::TransitionTrack(kHelixRadius, kEntryAngle, 3, false, plan.Beyond(end), style)), end);
    // Two and a quarter turns up to the second level.
    end = plan.Lay(tk3dw::AsTrack(tk3dw::HelixTrack(kHelixRadius, 2, kPi / 2, plan.Beyond(end, kSecondLevel), style)),
                   end);
    end = plan.Lay(tk3dw::AsTrack(tk3dw::FixedFlexTrack(ArcLine(800, 30 * kDegree, -1), plan.Beyond(end), style)),
                   end);
    return {{siding.Piece, 0}, siding, end};
}

}  // namespace tk3d::gen
