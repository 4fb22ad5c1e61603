/*
 * Provides the demo's overhead line and the plan extent its drawings are placed around.
 * OvalCatenary lists mast points around the outer oval counter-clockwise and hands them to
 * AddCatenaryLine as one closed line. PlanExtent scans every connection point of every piece for
 * the box that holds them all.
 */
#include "DemoExtras.h"

#include <algorithm>
#include <cmath>

namespace tk3d::gen {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Mast spacing: each straight gets 8 masts, 1/8 of its length apart, and each half circle gets 6,
// 30° apart, so 28 in all.
constexpr int kStraightSpans = 8;
constexpr int kCurveSpans = 6;
// Masts stand outside the oval: beyond the station loop on the south
// straight, beyond the branch on the north one.
constexpr double kSouthSide = -200, kCurveSide = -75, kNorthSide = -150;

}  // namespace

TCatenaryObjects OvalCatenary(double west, double south, double straights, double radius) {
    std::vector<TLinePoint> points;
    const double north = south + 2 * radius, centreY = south + radius;
    for (int i = 0; i < kStraightSpans; ++i)
        points.push_back({{.x = west + straights * i / kStraightSpans, .y = south, .angle = 0}, kSouthSide});
    for (int j = 0; j < kCurveSpans; ++j) {
        // At j = 0, a = -π/2 gives (west + straights, south) with angle 0, exactly where the south
        // straight ends.
        const double a = -kPi / 2 + kPi * j / kCurveSpans;
        points.push_back({{.x = west + straights + radius * std::cos(a),
                           .y = centreY + radius * std::sin(a),
                           .angle = a + kPi / 2},
                          kCurveSide});
    }
    // The north straight runs west from its east end, so its angle is π.
    for (int i = 0; i < kStraightSpans; ++i)
        points.push_back(
            {{.x = west + straights - straights * i / kStraightSpans, .y = north, .angle = kPi}, kNorthSide});
    for (int j = 0; j < kCurveSpans; ++j) {
        const double a = kPi / 2 + kPi * j / kCurveSpans;
        points.push_back(
            {{.x = west + radius * std::cos(a), .y = centreY + radius * std::sin(a), .angle = a + kPi / 2},
             kCurveSide});
    }
    TCatenaryObjects out;
    // Closed, so the last mast of the west curve is wired back to the first mast at (west, south).
    AddCatenaryLine(points, true, out);
    return out;
}

TPlanBox PlanExtent(const TTrackPlan& plan) {
    // Starts inverted (Left and Bottom huge, Right and Top tiny), so the first point sets all four
    // sides.
    TPlanBox box{1e300, -1e300, -1e300, 1e300};
    for (int32_t i = 0; i < plan.Count(); ++i)
        for (size_t p = 0; p < plan.Piece(i).points.size(); ++p) {
            const tk3dw::WPlacement at = plan.Beyond({i, int32_t(p)});
            box.Left = std::min(box.Left, at.x);
            box.Right = std::max(box.Right, at.x);
            box.Top = std::max(box.Top, at.y);
            box.Bottom = std::min(box.Bottom, at.y);
        }
    // With no pieces the inverted box would remain, so it becomes all zeros instead.
    if (plan.Count() == 0) box = {};
    return box;
}

}  // namespace tk3d::gen
