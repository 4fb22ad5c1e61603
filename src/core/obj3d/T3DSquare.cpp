/*
 * Draws the box as six quads over its eight positions, each with a normal from its first three
 * corners. The first corner's colour applies unless a corner has its own.
 */
#include "obj3d/T3DSquare.h"

#include "obj3d/GL.h"
#include "obj3d/GLGuards.h"
#include "obj3d/GLTools.h"

namespace tk3d {

void T3DSquare::Draw3D(GL& gl) {
    if (PositionCount() != 8) return;
    // Each row gives one face's corners in drawing order. Position counts positions only, so
    // normal entries do not shift the corners.
    static constexpr int kFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    TAttribGuard attrib(gl, GL::POLYGON_BIT);
    SetCulling(gl);
    SetFrontMode(gl);
    SetGLColor(gl, Position(0).Color);
    gl.Begin(GL::QUADS);
    for (const auto& face : kFaces) {
        NormalFromVertices(gl, Position(face[0]), Position(face[1]), Position(face[2]), false);
        for (int k : face) {
            const T3DVertex& corner = Position(size_t(k));
            if (HasOwnColor(corner)) SetGLColor(gl, corner.Color);
            gl.Vertex(corner.X, corner.Y, corner.Z);
        }
    }
    gl.End();
}

}  // namespace tk3d
