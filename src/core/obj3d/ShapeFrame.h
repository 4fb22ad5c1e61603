// The frame of shapes that stand at their first entry and are turned by
// three angles (quadrics, meshes): X first, then Y, then Z, in degrees.
#pragma once
#include "obj3d/Matrices.h"
#include "obj3d/Records3D.h"

namespace tk3d {

class GL;

struct TShapeTurn {
    double X = 0, Y = 0, Z = 0;
    // p turned as the shape is drawn.
    TDPoint Apply(const TDPoint& p) const;
};

// A turn's three rotations worked out once, for turning many points.
class TShapeTurner {
public:
    explicit TShapeTurner(const TShapeTurn& turn);
    TDPoint Apply(const TDPoint& p) const;

private:
    TMatrix3 fX, fY, fZ;
};

// Translates to the centre, makes its colour current and turns.
void EnterShapeFrame(GL& gl, const T3DVertex& centre, const TShapeTurn& turn);

}  // namespace tk3d
