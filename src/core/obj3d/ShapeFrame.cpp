/*
 * Turns points and the GL matrix by a shape's three angles in degrees. A point is turned about X,
 * then Y, then Z, and the matrix order in EnterShapeFrame reproduces that.
 */
#include "obj3d/ShapeFrame.h"

#include "obj3d/GL.h"
#include "obj3d/GLTools.h"
#include "obj3d/Matrices.h"
#include "objects/Geometry.h"

namespace tk3d {

TDPoint TShapeTurn::Apply(const TDPoint& p) const { return TShapeTurner(*this).Apply(p); }

TShapeTurner::TShapeTurner(const TShapeTurn& turn) {
    RotationMatrixX(fX, DegToRad(turn.X));
    RotationMatrixY(fY, DegToRad(turn.Y));
    RotationMatrixZ(fZ, DegToRad(turn.Z));
}

TDPoint TShapeTurner::Apply(const TDPoint& p) const {
    TDPoint a, b;
    TransformPoint3(fX, p, a);
    TransformPoint3(fY, a, b);
    TransformPoint3(fZ, b, a);
    return a;
}

void EnterShapeFrame(GL& gl, const T3DVertex& centre, const TShapeTurn& turn) {
    gl.Translated(centre.X, centre.Y, centre.Z);
    SetGLColor(gl, centre.Color);
    // GL post-multiplies the matrix, so the last Rotated acts first on vertices: X, then Y, then
    // Z, as TShapeTurner::Apply does.
    gl.Rotated(turn.Z, 0, 0, 1);
    gl.Rotated(turn.Y, 0, 1, 0);
    gl.Rotated(turn.X, 1, 0, 0);
}

}  // namespace tk3d
