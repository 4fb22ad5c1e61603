#include "walk/Walker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "walk/ModelScale.h"

namespace tk3d {

namespace {

constexpr double kRad = std::numbers::pi / 180;

}  // namespace

TWalkStart WalkStartOf(const TViewMatrices& view) {
    const TMatrix4& m = view.Scene;
    // The rotation part is orthonormal: its transpose turns eye directions
    // back into layout directions.
    auto toLayout = [&](double x, double y, double z) {
        return TDPoint{m(0, 0) * x + m(1, 0) * y + m(2, 0) * z, m(0, 1) * x + m(1, 1) * y + m(2, 1) * z,
                       m(0, 2) * x + m(1, 2) * y + m(2, 2) * z};
    };
    const TOrtho& o = view.Projection;
    const double cx = (o.Left + o.Right) / 2 - m(0, 3), cy = (o.Bottom + o.Top) / 2 - m(1, 3), cz = -m(2, 3);
    const TDPoint centre = toLayout(cx, cy, cz);  // a point on the sight through the centre
    const TDPoint sight = toLayout(0, 0, -1), up = toLayout(0, 1, 0);
    TWalkStart start;
    start.X = centre.X;
    start.Y = centre.Y;
    // Where the sight crosses the board; a sight along the board keeps the
    // point in the middle of the view's depth.
    if (std::abs(sight.Z) > 1e-6) {
        const double t = -centre.Z / sight.Z;
        start.X += t * sight.X;
        start.Y += t * sight.Y;
    }
    const double hx = sight.X + up.X, hy = sight.Y + up.Y;
    if (std::hypot(hx, hy) > 1e-9) start.Heading = std::atan2(hy, hx) / kRad;
    return start;
}

TWalkStart LayoutCentreStart(const TSceneExtent& extent) {
    const TRect r = LayoutRect(extent);
    const double w = double(int64_t(r.Right) - r.Left), h = double(int64_t(r.Top) - r.Bottom);
    return {(double(r.Left) + r.Right) / 2, (double(r.Top) + r.Bottom) / 2, std::abs(w) >= std::abs(h) ? 0.0 : 90.0};
}

TWalker::TWalker(const TGround& ground, double ratio) : fGround(&ground), fRatio(87) { SetRatio(ratio); }

void TWalker::StandAt(const TWalkStart& start) {
    fX = start.X;
    fY = start.Y;
    fHeading = start.Heading;
    fPitch = 0;
    fRaised = false;
    fOffset = 0;
}

double TWalker::EyeZ() const {
    const double ground = fGround->HeightAt(fX, fY);
    if (fRaised) return std::max(fZ, ground + kMinClearance);
    return ground + std::max(EyeHeight(fRatio) + fOffset, kMinClearance);
}

void TWalker::Step(const TWalkInput& input, double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    const double distance = ModelMmPerSecond(fSpeedKmh, fRatio) * (input.Run ? kRunFactor : 1) * seconds;
    const double h = fHeading * kRad;
    // Right of the heading is the heading turned clockwise.
    fX += distance * (std::cos(h) * input.Forward + std::sin(h) * input.Right);
    fY += distance * (std::sin(h) * input.Forward - std::cos(h) * input.Right);
    const double rise = distance * input.Up;
    if (rise == 0) return;
    const double standing = fGround->HeightAt(fX, fY) + EyeHeight(fRatio);
    if (fRaised) {
        fZ = std::max(EyeZ() + rise, fGround->HeightAt(fX, fY) + kMinClearance);
        // Back down at eye height the eye follows the ground again.
        if (fZ <= standing) {
            fRaised = false;
            fOffset = fZ - standing;
        }
    } else {
        fOffset = std::max(fOffset + rise, kMinClearance - EyeHeight(fRatio));
        if (fOffset > 0) {
            fRaised = true;
            fZ = standing + fOffset;
            fOffset = 0;
        }
    }
}

void TWalker::SetRatio(double ratio) {
    if (ratio > 0 && std::isfinite(ratio)) fRatio = ratio;
}

void TWalker::Look(double dx, double dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    fHeading = std::remainder(fHeading - dx * kDegreesPerPixel, 360.0);
    fPitch = std::clamp(fPitch - dy * kDegreesPerPixel, -kMaxPitch, kMaxPitch);
}

void TWalker::ChangeSpeed(int notches) {
    fSpeedKmh = std::clamp(fSpeedKmh * std::pow(1.25, notches), kMinKmh, kMaxKmh);
}

TPerspectiveCamera TWalker::Camera() const {
    TPerspectiveCamera c;
    c.Eye = {fX, fY, EyeZ()};
    const double h = fHeading * kRad, p = fPitch * kRad;
    // A look point a metre of the layout ahead: the view scale of a scene
    // compiled for the camera is that of things at that distance.
    constexpr double kAhead = 1000;
    c.Look = {c.Eye.X + kAhead * std::cos(p) * std::cos(h), c.Eye.Y + kAhead * std::cos(p) * std::sin(h),
              c.Eye.Z + kAhead * std::sin(p)};
    return c;
}

}  // namespace tk3d
