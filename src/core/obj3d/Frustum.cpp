#include "obj3d/Frustum.h"

#include <array>

namespace tk3d {

bool BoxMayShow(const TBox3& box, const TMatrix4& clip) {
    if (box.IsEmpty()) return false;
    // Per side of the view (x < -w, x > w, y < -w, y > w, w <= 0): whether
    // every corner lies beyond it.
    bool beyond[5] = {true, true, true, true, true};
    for (int corner = 0; corner < 8; ++corner) {
        const TDPoint p{corner & 1 ? box.Max.X : box.Min.X, corner & 2 ? box.Max.Y : box.Min.Y,
                        corner & 4 ? box.Max.Z : box.Min.Z};
        const std::array<double, 4> c = clip.TransformHomogeneous(p);
        beyond[0] = beyond[0] && c[0] < -c[3];
        beyond[1] = beyond[1] && c[0] > c[3];
        beyond[2] = beyond[2] && c[1] < -c[3];
        beyond[3] = beyond[3] && c[1] > c[3];
        beyond[4] = beyond[4] && !(c[3] > 0);
    }
    return !(beyond[0] || beyond[1] || beyond[2] || beyond[3] || beyond[4]);
}

}  // namespace tk3d
