#include "tracks/ModuleWalls.h"

#include <algorithm>
#include <cmath>

#include "obj3d/GL.h"
#include "obj3d/GLTools.h"
#include "objects/Geometry.h"
#include "tracks/Module.h"

namespace tk3d {

void TWallFace::Draw3D(GL& gl) {
    gl.PushAttrib(GL::POLYGON_BIT);
    gl.Enable(GL::CULL_FACE);
    gl.CullFace(GL::BACK);
    gl.PolygonMode(GL::FRONT, GL::FILL);
    NormalFromVertices(gl, fCorners[0], fCorners[1], fCorners[2], false);
    gl.Begin(GL::POLYGON);
    SetGLColor(gl, fColor);
    for (const TDPoint& p : fCorners) gl.Vertex(p);
    gl.End();
    gl.PopAttrib();
}

void TWallFace::GetZRange(int32_t& top, int32_t& bottom) {
    double t = fCorners[0].Z, b = t;
    for (const TDPoint& p : fCorners) {
        t = std::max(t, p.Z);
        b = std::min(b, p.Z);
    }
    top = RoundToInt(t);
    bottom = RoundToInt(b);
}

void TRailModule::AddWall(const TExtPoint& start, const TExtPoint& end, TColorRef color) {
    const double d = DirectionAngle(start, end);
    const double tx = SnapZero(-kWallThickness * std::sin(d)), ty = SnapZero(kWallThickness * std::cos(d));
    const double mx = end.X - start.X, my = end.Y - start.Y;
    std::array<TDPoint, 8> k;
    k[0] = {start.X - tx, start.Y - ty, -kWallDepth};
    k[1] = {start.X, start.Y, -kWallDepth};
    k[2] = {start.X, start.Y, 0};
    k[3] = {start.X - tx, start.Y - ty, 0};
    for (size_t i = 0; i < 4; ++i) k[i + 4] = {k[i].X + mx, k[i].Y + my, k[i].Z};
    static constexpr int kFaces[6][4] = {{3, 2, 1, 0}, {1, 2, 6, 5}, {4, 7, 3, 0},
                                         {1, 5, 4, 0}, {7, 6, 2, 3}, {6, 7, 4, 5}};
    for (const auto& f : kFaces)
        Shapes.InsertFront(std::make_unique<TWallFace>(
            std::array<TDPoint, 4>{k[size_t(f[0])], k[size_t(f[1])], k[size_t(f[2])], k[size_t(f[3])]}, color));
}

void TRailModule::RebuildWalls() {
    TColorRef color = 0;
    for (size_t i = 0; i < Shapes.Count(); ++i)
        if (Shapes.Item(i).FirstOwnColor(color)) break;
    Shapes.Clear();
    const int32_t edges = EdgeCount();
    for (int32_t i = 0; i < edges; ++i) {
        const TGeradeLinie& line = *Lines.Items(i);
        AddWall(line.fStart, line.fEnd, color);
    }
}

}  // namespace tk3d
