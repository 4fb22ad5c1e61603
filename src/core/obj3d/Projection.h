// Projections beside the orthographic views' (ViewSetup): a perspective
// projection whose near and far planes enclose the scene's box as the view
// sees it, the one place that chooses them.
#pragma once
#include "obj3d/CompiledScene.h"
#include "obj3d/Matrices.h"

namespace tk3d {

struct TDepthRange {
    double Near = 1;  // distances in front of the eye, 0 < Near < Far
    double Far = 2;
};

// The distances in front of the eye (model-view maps the scene into eye
// space, looking down -Z) of the nearest and farthest corner of the box,
// the near one no closer than Far * minNearRatio, so that a 24-bit depth
// buffer keeps its resolution; an empty or wholly unseen box gives a range
// near the eye.
TDepthRange BoxDepthRange(const TBox3& box, const TMatrix4& modelView, double minNearRatio = 1e-4);

// As gluPerspective: vertical field of view in degrees, width / height.
TMatrix4 PerspectiveMatrix(double fovYDegrees, double aspect, const TDepthRange& depth);

// Where depth lands in the depth buffer. Standard: GL's own, near plane at
// -1 and far at +1 in clip space. Reversed: the near plane at 1 and the far
// at 0 with a clip space of 0 to 1 (glClipControl); with a float depth
// buffer its precision then hardly falls off with distance.
enum class TDepthMapping { Standard, Reversed };

// The same perspective with the far plane at depth 0 and the near at 1.
TMatrix4 ReversedPerspectiveMatrix(double fovYDegrees, double aspect, const TDepthRange& depth);

// A perspective projection before the mapping of its depth is chosen (the
// renderer knows what the context offers).
struct TPerspective {
    double FovY = 60;  // degrees, vertical
    double Aspect = 1;  // width / height
    TDepthRange Depth;
    TMatrix4 Matrix(TDepthMapping mapping) const {
        return mapping == TDepthMapping::Reversed ? ReversedPerspectiveMatrix(FovY, Aspect, Depth)
                                                  : PerspectiveMatrix(FovY, Aspect, Depth);
    }
};

}  // namespace tk3d
