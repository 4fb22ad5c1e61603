#include "obj3d/Projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tk3d {

TDepthRange BoxDepthRange(const TBox3& box, const TMatrix4& modelView, double minNearRatio) {
    if (box.IsEmpty()) return {};
    double nearest = INFINITY, farthest = -INFINITY;
    for (int corner = 0; corner < 8; ++corner) {
        const TDPoint p{corner & 1 ? box.Max.X : box.Min.X, corner & 2 ? box.Max.Y : box.Min.Y,
                        corner & 4 ? box.Max.Z : box.Min.Z};
        const double ahead = -modelView.TransformPoint(p).Z;
        nearest = std::min(nearest, ahead);
        farthest = std::max(farthest, ahead);
    }
    if (!(farthest > 0) || !std::isfinite(farthest)) return {};
    // A little beyond the box, so that its own faces are not clipped.
    farthest *= 1.01;
    return {std::max(nearest * 0.99, farthest * std::clamp(minNearRatio, 1e-7, 0.5)), farthest};
}

TMatrix4 PerspectiveMatrix(double fovYDegrees, double aspect, const TDepthRange& depth) {
    const double f = 1 / std::tan(fovYDegrees * std::numbers::pi / 360);
    const double n = depth.Near, fa = depth.Far;
    TMatrix4 m;
    m.m = {};
    m(0, 0) = f / (aspect > 0 ? aspect : 1);
    m(1, 1) = f;
    m(2, 2) = (fa + n) / (n - fa);
    m(2, 3) = 2 * fa * n / (n - fa);
    m(3, 2) = -1;
    return m;
}

TMatrix4 ReversedPerspectiveMatrix(double fovYDegrees, double aspect, const TDepthRange& depth) {
    TMatrix4 m = PerspectiveMatrix(fovYDegrees, aspect, depth);
    // Depth n (f - d) / (d (f - n)) for a point d in front of the eye: 1 on
    // the near plane, 0 on the far one.
    const double n = depth.Near, fa = depth.Far;
    m(2, 2) = n / (fa - n);
    m(2, 3) = n * fa / (fa - n);
    return m;
}

}  // namespace tk3d
