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

std::optional<TExtPoint> Projected(const TMatrix4& toView, const TDPoint& p) {
    const std::array<double, 4> h = toView.TransformHomogeneous(p);
    if (!(h[3] > 0)) return std::nullopt;
    const TExtPoint q{h[0] / h[3], h[1] / h[3]};
    if (!std::isfinite(q.X) || !std::isfinite(q.Y)) return std::nullopt;
    return q;
}

double SegmentDistance(const TExtPoint& p, const TExtPoint& a, const TExtPoint& b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2 : 0;
    t = std::fmax(0, std::fmin(1, t));
    return std::hypot(p.X - (a.X + t * dx), p.Y - (a.Y + t * dy));
}

}  // namespace

const TSchiene* TrackNearest(const TTKObjectList& document, const TMatrix4& toView, const TExtPoint& at,
                             double within) {
    const TSchiene* best = nullptr;
    double bestDistance = std::isfinite(within) ? within : std::numeric_limits<double>::max();
    const TLayerSet visible = GlobalSettings.VisibleLayers();
    document.ForEach([&](TBasicRailObject& object) {
        const auto* piece = dynamic_cast<const TSchiene*>(&object);
        if (!piece || !piece->fStates || !visible.Contains(piece->Layer)) return;
        piece->fStates->ForEach([&](const TTrackState& state) {
            std::optional<TExtPoint> last;
            for (const TDPoint& p : StateCentreLine(*piece, state, false)) {
                const std::optional<TExtPoint> q = Projected(toView, p);
                if (q && last) {
                    const double d = SegmentDistance(at, *last, *q);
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
