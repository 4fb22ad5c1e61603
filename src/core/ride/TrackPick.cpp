/*
 * Finds the track piece whose route centre line, seen through a view matrix, passes nearest a
 * point. TrackNearest goes over the document's pieces on visible layers and first drops any piece
 * whose projected box lies farther off than the best distance found so far. For each remaining
 * piece it projects every state's centre line and measures the point against each segment between
 * neighbouring projected points. The best distance only ever shrinks, so the box test for later
 * pieces grows stricter as the search goes on.
 */
#include "ride/TrackPick.h"

#include <cmath>
#include <limits>
#include <optional>

#include "layoutfile/GlobalState.h"
#include "layoutfile/TKObjectList.h"
#include "ride/RouteCentreLine.h"
#include "tracks/Schiene.h"

namespace tk3d {

namespace {

// Divides by the homogeneous w. A w of zero, below zero or NaN means the point is at or behind a
// perspective eye, so no point is given; for example h = {4, 6, 0, 2} gives (2, 3).
std::optional<TExtPoint> Projected(const TMatrix4& toView, const TDPoint& p) {
    const std::array<double, 4> h = toView.TransformHomogeneous(p);
    if (!(h[3] > 0)) return std::nullopt;
    const TExtPoint q{h[0] / h[3], h[1] / h[3]};
    if (!std::isfinite(q.X) || !std::isfinite(q.Y)) return std::nullopt;
    return q;
}

// Clamps the foot of the perpendicular to the segment, and a zero-length segment measures to a.
// Example: p = (0, 1), a = (-1, 0), b = (1, 0) gives len2 = 4, t = 0.5, foot (0, 0), distance 1.
double SegmentDistance(const TExtPoint& p, const TExtPoint& a, const TExtPoint& b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2 : 0;
    t = std::fmax(0, std::fmin(1, t));
    return std::hypot(p.X - (a.X + t * dx), p.Y - (a.Y + t * dy));
}

// Whether the piece's box, as the view sees it, comes within the distance
// of the point; a box partly behind the eye always may.
bool MayComeNear(TSchiene& piece, const TMatrix4& toView, const TExtPoint& at, double within) {
    // An empty box gives no bound, so the piece is kept.
    const TRect r = piece.GetMyRect(false);
    if (IsEmptyUnionRect(r)) return true;
    int32_t top = 0, bottom = 0;
    piece.GetHeightRange(top, bottom);
    double left = INFINITY, right = -INFINITY, low = INFINITY, high = -INFINITY;
    // Projects the box's eight corners, from its lowest height to its top plus a block's height,
    // and keeps the screen rectangle around them.
    for (double x : {double(r.Left), double(r.Right)})
        for (double y : {double(r.Bottom), double(r.Top)})
            for (double z : {double(bottom), double(top) + TSchiene::kBlockHeight}) {
                const std::optional<TExtPoint> q = Projected(toView, {x, y, z});
                if (!q) return true;
                left = std::fmin(left, q->X);
                right = std::fmax(right, q->X);
                low = std::fmin(low, q->Y);
                high = std::fmax(high, q->Y);
            }
    return at.X >= left - within && at.X <= right + within && at.Y >= low - within && at.Y <= high + within;
}

}  // namespace

const TSchiene* TrackNearest(const TTKObjectList& document, const TMatrix4& toView, const TExtPoint& at,
                             double within) {
    const TSchiene* best = nullptr;
    // A NaN within would make every <= test below fail, so any non-finite value becomes the
    // largest double.
    double bestDistance = std::isfinite(within) ? within : std::numeric_limits<double>::max();
    const TLayerSet visible = GlobalSettings.VisibleLayers();
    document.ForEach([&](TBasicRailObject& object) {
        auto* piece = dynamic_cast<TSchiene*>(&object);
        if (!piece || !piece->fStates || !visible.Contains(piece->Layer)) return;
        // Most pieces lie far off: their boxes rule them out.
        if (!MayComeNear(*piece, toView, at, bestDistance)) return;
        piece->fStates->ForEach([&](const TTrackState& state) {
            std::optional<TExtPoint> last;
            for (const TDPoint& p : StateCentreLine(*piece, state, false)) {
                const std::optional<TExtPoint> q = Projected(toView, p);
                // Only segments with both ends projected are measured, so a point behind the eye
                // breaks the line rather than being bridged.
                if (q && last) {
                    const double d = SegmentDistance(at, *last, *q);
                    // With <=, a later piece at exactly the same distance replaces an earlier one.
                    if (d <= bestDistance) {
                        bestDistance = d;
                        best = piece;
                    }
                }
                last = q;
            }
        });
    });
    return best;
}

}  // namespace tk3d
