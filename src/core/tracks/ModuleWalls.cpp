/*
 * Builds a module's side walls as six quadrilateral faces per edge, forming a box one wall thick
 * below the edge. AddWall computes the eight box corners and inserts the faces at the front of
 * Shapes. RebuildWalls keeps the first own colour found in Shapes, clears them and adds a wall for
 * each existing edge.
 */
#include <array>
#include <cmath>
#include <memory>

#include "obj3d/Records3D.h"
#include "obj3d/T3DLinie.h"
#include "obj3d/T3DList.h"
#include "objects/Geometry.h"
#include "tracks/Module.h"

namespace tk3d {

namespace {

// One face of a wall: a polygon with back faces culled and filled front
// faces, its first corner carrying the colour as its own.
std::unique_ptr<T3DLinie> WallFace(const std::array<TDPoint, 4>& corners, TColorRef color) {
    auto face = std::make_unique<T3DLinie>();
    face->Mode = 9;
    face->CullMode = 2;
    face->FillMode = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        T3DVertex v;
        v.X = corners[i].X;
        v.Y = corners[i].Y;
        v.Z = corners[i].Z;
        // Only the first vertex carries the colour; the others get 0.
        v.Color = i == 0 ? color : 0;
        face->AddVertexEntry(v, i == 0, false);
    }
    return face;
}

// The own colour of the first vertex that has one, in list order.
bool FirstOwnColor(const T3DList& shapes, TColorRef& color) {
    // Normal entries are skipped, so only real corners give the colour.
    for (size_t i = 0; i < shapes.Count(); ++i)
        for (const T3DVertex& v : shapes.Item(i).Vertices)
            if (HasOwnColor(v) && !IsNormalEntry(v)) {
                color = v.Color;
                return true;
            }
    return false;
}

}  // namespace

void TRailModule::AddWall(const TExtPoint& start, const TExtPoint& end, TColorRef color) {
    const double d = DirectionAngle(start, end);
    // The offset is the thickness along (-sin d, cos d), and it is subtracted. An edge along +x
    // (d=0) gives tx=0 and ty=10, so the far side lies at y-10.
    const double tx = SnapZero(-kWallThickness * std::sin(d)), ty = SnapZero(kWallThickness * std::cos(d));
    const double mx = end.X - start.X, my = end.Y - start.Y;
    std::array<TDPoint, 8> k;
    k[0] = {start.X - tx, start.Y - ty, -kWallDepth};
    k[1] = {start.X, start.Y, -kWallDepth};
    k[2] = {start.X, start.Y, 0};
    k[3] = {start.X - tx, start.Y - ty, 0};
    // Corners 4 to 7 repeat corners 0 to 3, shifted by the edge vector to the edge's end.
    for (size_t i = 0; i < 4; ++i) k[i + 4] = {k[i].X + mx, k[i].Y + my, k[i].Z};
    // Each row picks four of the eight corners for one face of the box.
    static constexpr int kFaces[6][4] = {{3, 2, 1, 0}, {1, 2, 6, 5}, {4, 7, 3, 0},
                                         {1, 5, 4, 0}, {7, 6, 2, 3}, {6, 7, 4, 5}};
    for (const auto& f : kFaces)
        Shapes.InsertFront(
            WallFace({k[size_t(f[0])], k[size_t(f[1])], k[size_t(f[2])], k[size_t(f[3])]}, color));
}

void TRailModule::RebuildWalls() {
    TColorRef color = 0;
    // The colour is read before Clear removes the shapes it comes from. It stays 0 if none is
    // found.
    FirstOwnColor(Shapes, color);
    Shapes.Clear();
    const int32_t edges = EdgeCount();
    for (int32_t i = 0; i < edges; ++i) {
        const TGeradeLinie& line = *Lines.Items(i);
        AddWall(line.fStart, line.fEnd, color);
    }
}

}  // namespace tk3d
