// Faces whose two sides draw differently (terrain: filled in front,
// outlined behind) send every triangle down software GL's slow path, the
// one that decides per triangle which side is seen. A frame that sees every
// face of such a batch from the same side draws it with the other side
// culled instead: nothing is culled, the pixels are the same, and the whole
// batch takes the fast path.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "obj3d/CompiledScene.h"
#include "obj3d/Matrices.h"

namespace tk3d {

// The batch's two sides draw differently and neither is culled.
bool SidesDiffer(const TTriangleState& state);

// The planes of a batch's triangles, to tell which sides a frame sees.
class TFacePlanes {
public:
    explicit TFacePlanes(const TTriangleBatch& batch);

    // GL_BACK when a frame drawn with `clip` (projection times model-view,
    // counter-clockwise faces in front) sees every triangle from the front,
    // GL_FRONT when it sees every one from behind, else 0: also when some
    // triangle is seen so nearly edge-on that rounding could turn it.
    uint32_t UnseenSide(const TMatrix4& clip) const;

private:
    // Per triangle the plane through its corners: its product with a
    // frame's eye (in homogeneous coordinates) is positive when the front
    // is seen.
    std::vector<std::array<float, 4>> fPlanes;
};

}  // namespace tk3d
