#include "obj3d/ViewNavigation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tk3d {

namespace {

constexpr int kMaxTilt = 90;

// Degrees from the view from above, counted in the upright half; views
// beyond the side view count as the side view.
int TiltOf(int rotX) {
    const int x = ((rotX % 360) + 360) % 360;
    return std::clamp(x <= 180 ? x : 360 - x, 0, kMaxTilt);
}

int Wrap(int degrees) { return ((degrees % 360) + 360) % 360; }

// Solves a * v = b for a 3x3 matrix by Cramer's rule; the view's matrices
// are never singular (orthographic scale and rotation).
TDPoint Solve(const std::array<std::array<double, 3>, 3>& a, const std::array<double, 3>& b) {
    auto det = [](const std::array<std::array<double, 3>, 3>& m) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const double d = det(a);
    if (d == 0) return {};
    std::array<double, 3> v{};
    for (size_t col = 0; col < 3; ++col) {
        auto m = a;
        for (size_t row = 0; row < 3; ++row) m[row][col] = b[row];
        v[col] = det(m) / d;
    }
    return {v[0], v[1], v[2]};
}

TMatrix4 ToClip(const TViewParams& view, const TSceneExtent& extent) {
    const TViewMatrices m = SetupView(view, extent);
    return m.Projection.Matrix() * m.Scene;
}

}  // namespace

TSliderTurn TurntableTurn(int rotX, int rotZ, int degreesDown, int degreesRight) {
    TSliderTurn out{rotX, Wrap(rotZ + degreesRight)};
    if (degreesDown == 0) return out;
    const int tilt = std::clamp(TiltOf(rotX) - degreesDown, 0, kMaxTilt);
    out.RotX = tilt == 0 ? (rotX == 360 ? 360 : 0) : 360 - tilt;
    return out;
}

int ZoomAfterSteps(int zoom, int steps) {
    int z = std::clamp(zoom, 1, 100);
    for (int i = 0; i < std::abs(steps) && i < 100; ++i)
        z = steps > 0 ? std::min(z - 1, int(std::lround(z / 1.1))) : std::max(z + 1, int(std::lround(z * 1.1)));
    return std::clamp(z, 1, 100);
}

int ZoomShown(const TViewParams& view, const TSceneExtent& extent) {
    // What the projection shows, which in the overview is not the ViewScale
    // that line widths follow.
    const TOrtho p = ViewProjection(view, extent);
    const double shown = view.ViewWidth / (p.Right - p.Left);
    const double z = view.Screen.WidthPx / (view.Screen.WidthMm * shown);
    if (!std::isfinite(z)) return 100;
    return int(std::clamp(std::lround(z), 1L, 100L));
}

TDPoint PixelOf(const TViewParams& view, const TSceneExtent& extent, const TDPoint& point) {
    const TDPoint ndc = ToClip(view, extent).TransformPoint(point);
    return {(ndc.X + 1) / 2 * view.ViewWidth, (1 - ndc.Y) / 2 * view.ViewHeight, 0};
}

TScrollPosition ScrollKeepingPixel(const TViewParams& before, const TViewParams& after,
                                   const TSceneExtent& extent, double x, double y) {
    // The layout point at the pixel, at the depth of the centre of the clip
    // volume: every point along the line of sight stays on one pixel while
    // only scale and scroll change.
    const TMatrix4 m = ToClip(before, extent);
    const double nx = 2 * x / before.ViewWidth - 1, ny = 1 - 2 * y / before.ViewHeight;
    std::array<std::array<double, 3>, 3> a{};
    std::array<double, 3> b{};
    const double target[3] = {nx, ny, 0};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) a[size_t(row)][size_t(col)] = m(row, col);
        b[size_t(row)] = target[row] - m(row, 3);
    }
    const TDPoint point = Solve(a, b);

    // Scrolling moves the picture linearly: measure where the point lands
    // without scrolling and per millimetre scrolled each way.
    TViewParams v = after;
    v.ScrollX = v.ScrollY = 0;
    const TDPoint at0 = PixelOf(v, extent, point);
    v.ScrollX = 1000;
    const TDPoint atX = PixelOf(v, extent, point);
    v.ScrollX = 0;
    v.ScrollY = 1000;
    const TDPoint atY = PixelOf(v, extent, point);
    const double perX = (atX.X - at0.X) / 1000, perY = (atY.Y - at0.Y) / 1000;
    TScrollPosition out;
    if (perX != 0) out.X = (x - at0.X) / perX;
    if (perY != 0) out.Y = (y - at0.Y) / perY;
    return out;
}

}  // namespace tk3d
