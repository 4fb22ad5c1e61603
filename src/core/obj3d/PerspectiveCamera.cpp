/*
 * Builds the matrices of a perspective view. ModelView turns Eye, Look and Up into an orthonormal
 * eye frame. PerspectiveView pairs that frame with a clamped field of view, the frame's aspect and
 * a depth range fitted to the scene box. Degenerate sights, up vectors and distances are replaced
 * by fixed directions or values before they reach the matrices.
 */
#include "obj3d/PerspectiveCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tk3d {

namespace {

TDPoint Minus(const TDPoint& a, const TDPoint& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
TDPoint Cross(const TDPoint& a, const TDPoint& b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
double Dot(const TDPoint& a, const TDPoint& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
double Length(const TDPoint& a) { return std::sqrt(Dot(a, a)); }
TDPoint Unit(const TDPoint& a) {
    const double l = Length(a);
    return {a.X / l, a.Y / l, a.Z / l};
}

}  // namespace

TMatrix4 TPerspectiveCamera::ModelView() const {
    TDPoint forward = Minus(Look, Eye);
    // A zero, NaN or infinite sight length falls back to looking along +Y; !(x > 0) also catches
    // NaN, which compares false.
    if (!(Length(forward) > 0) || !std::isfinite(Length(forward))) forward = {0, 1, 0};
    forward = Unit(forward);
    TDPoint side = Cross(forward, Up);
    // A sight parallel to Up makes the cross product vanish; scaling the threshold by |Up| keeps a
    // long Up from hiding that, and layout Y then serves as up, or X if the sight runs along Y
    // too.
    if (!(Length(side) > 1e-9 * Length(Up)) || !std::isfinite(Length(side))) side = Cross(forward, {0, 1, 0});
    if (!(Length(side) > 1e-9)) side = Cross(forward, {1, 0, 0});
    side = Unit(side);
    const TDPoint up = Cross(side, forward);
    TMatrix4 m;
    // Rows side, up and -forward make the eye look down -Z; the fourth column, -dot(row, Eye),
    // moves Eye to the origin.
    const TDPoint rows[3] = {side, up, {-forward.X, -forward.Y, -forward.Z}};
    for (int r = 0; r < 3; ++r) {
        m(r, 0) = rows[r].X;
        m(r, 1) = rows[r].Y;
        m(r, 2) = rows[r].Z;
        m(r, 3) = -Dot(rows[r], Eye);
    }
    return m;
}

TViewMatrices PerspectiveView(const TPerspectiveCamera& camera, int32_t width, int32_t height,
                              const TBox3& sceneBox) {
    const double w = ClampViewSize(width), h = ClampViewSize(height);
    // A non-finite FovY becomes 60 degrees, and the result is then clamped to kMinFov..kMaxFov.
    const double fov = std::clamp(std::isfinite(camera.FovY) ? camera.FovY : 60, kMinFov, kMaxFov);
    TViewMatrices out;
    out.View = camera.ModelView();
    out.Scene = out.View;
    out.Perspective = TPerspective{fov, w / h, BoxDepthRange(sceneBox, out.View)};
    const double distance = Length(Minus(camera.Look, camera.Eye));
    // Pixels per unit at unit distance: half the height over tan(fov / 2); e.g. h = 600 and fov 90
    // give 300.
    const double focal = h / 2 / std::tan(fov * std::numbers::pi / 360);
    // Dividing by the distance to Look gives the scale there; a zero or non-finite distance
    // divides by 1000 instead.
    out.ViewScale = distance > 0 && std::isfinite(distance) ? focal / distance : focal / 1000;
    return out;
}

}  // namespace tk3d
