/*
 * Keeps the cab's distance along a TRideRoute together with its speed and scale, and derives the
 * eye and look points from it. Every change of position, scale or turnout ends in Prepare, which
 * builds the route a margin beyond the look-ahead and drops what lies that far behind; View only
 * reads the route.
 */
#include "ride/CabRide.h"

#include <algorithm>
#include <cmath>

#include "walk/ModelScale.h"

namespace tk3d {

namespace {

// The route is built this much beyond what the eye sees, and what lies
// further behind the cab is forgotten.
constexpr double kBuildMargin = 2;

bool Positive(double x) { return std::isfinite(x) && x > 0; }

}  // namespace

TCabRide::TCabRide(const TSchiene& start, double scale, bool reversed)
    : fRoute(start, reversed), fScale(Positive(scale) ? scale : 1) {
    Prepare();
}

void TCabRide::SetScale(double scale) {
    if (!Positive(scale)) return;
    fScale = scale;
    Prepare();
}

void TCabRide::SetSpeed(double kmh) { fSpeed = std::isfinite(kmh) ? std::clamp(kmh, 0.0, kMaxRideSpeed) : 0; }

// At 72 km/h and 1:87: (10 + 20 * 0.5) * 1000 / 87 ≈ 230 model millimetres.
double TCabRide::LookAhead() const { return (kLookAheadDistance + fSpeed / 3.6 * kLookAheadTime) * 1000 / fScale; }

void TCabRide::Advance(double seconds) {
    if (!Positive(seconds)) return;
    // The route is extended to the target first, so the cab is held at Length only where the route
    // ends short of it.
    const double target = fPosition + ModelMmPerSecond(fSpeed, fScale) * seconds;
    fRoute.ExtendTo(target);
    fPosition = std::min(target, fRoute.Length());
    Prepare();
}

void TCabRide::Prepare() {
    const double margin = kBuildMargin * LookAhead();
    fRoute.ExtendTo(fPosition + margin);
    fRoute.ForgetBefore(fPosition - margin);
}

TCabView TCabRide::View() const {
    if (fRoute.Empty()) return {};
    const double lift = EyeHeight();
    const TDPoint at = fRoute.PointAt(fPosition);
    // Beyond an open end the eye looks on along the last stretch of track.
    const double ahead = fPosition + LookAhead();
    TDPoint look = fRoute.PointAt(ahead);
    // Positive only when the look point lies past the built route, where PointAt stops at its end.
    const double beyond = ahead - fRoute.Length();
    if (beyond > 0) {
        const TDPoint d = fRoute.DirectionAt(ahead);
        look = {look.X + beyond * d.X, look.Y + beyond * d.Y, look.Z + beyond * d.Z};
    }
    return {{at.X, at.Y, at.Z + lift}, {look.X, look.Y, look.Z + lift}};
}

TPerspectiveCamera TCabRide::Camera() const {
    const TCabView view = View();
    TPerspectiveCamera camera;
    camera.Eye = view.Eye;
    camera.Look = view.Look;
    return camera;
}

bool TCabRide::SwitchNextTurnout() {
    const bool switched = fRoute.SwitchNextTurnout(fPosition);
    Prepare();
    return switched;
}

}  // namespace tk3d
