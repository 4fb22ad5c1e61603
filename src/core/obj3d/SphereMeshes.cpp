/*
 * Builds and draws the partial sphere, the partial ellipsoid and the spherical shell from one kind
 * of grid: rings from the equator upwards, each a copy of its column 0 turned about Z. MakeMesh in
 * each class fills a TSphereMesh, and MeshKey names it by class and parameters, so primitives with
 * equal keys can share one mesh. DrawGrid turns any such grid into quad strips, plus a fan at the
 * pole when the elevation sweep reaches a quarter turn. The shell draws its outer surface, inner
 * surface and rims as three separately shared lists, and sets colours and polygon modes between
 * them.
 */
#include "obj3d/SphereMeshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "layoutfile/Stream.h"
#include "obj3d/GL.h"
#include "obj3d/GLGuards.h"
#include "obj3d/GLTools.h"
#include "obj3d/Matrices.h"
#include "obj3d/SharedShapes.h"
#include "objects/Geometry.h"

namespace tk3d {

namespace {

// The pole closes within this of a quarter turn; a little more, so that
// values written as pi/2 +- 0.01 count whichever way they round.
constexpr double kCloseTolerance = 0.01 + 1e-9;

}  // namespace

void T3DTeilKugel::Load(TCLStream& stream) {
    T3DLinie::Load(stream);
    AzimuthSweep = ReadNumber(stream);
    ElevationSweep = ReadNumber(stream);
    Radius = ReadNumber(stream);
    Stacks = stream.ReadInteger();
    Slices = stream.ReadInteger();
    Turn.X = ReadNumber(stream);
    Turn.Y = ReadNumber(stream);
    Turn.Z = ReadNumber(stream);
}

// Both counts are clamped where they are used, so a stored 0 gives one stack and 500 gives 128. A
// grid from SphereGrid therefore always has at least two rings and two columns.
int32_t T3DTeilKugel::MeshStacks() const { return std::clamp(Stacks, 1, kMaxSide); }
int32_t T3DTeilKugel::MeshSlices() const { return std::clamp(Slices, 1, kMaxSide); }

bool T3DTeilKugel::ClosedTop() const {
    // Example: an ElevationSweep of 1.5608, which is pi/2 - 0.01 rounded, still closes the top.
    return std::fabs(ElevationSweep - std::numbers::pi / 2) <= kCloseTolerance;
}

TStacks T3DTeilKugel::SphereGrid(double radius, double radiusZ) const {
    const int32_t stacks = MeshStacks(), slices = MeshSlices();
    TStacks grid(size_t(stacks) + 1, TDPointArray(size_t(slices) + 1));
    for (int32_t i = 0; i <= stacks; ++i) {
        // The last ring takes the sweep itself rather than sweep * i / stacks, so it lands exactly
        // on the sweep. For example, 2 stacks over pi/2 with radius 1 put ring 1 at pi/4, about
        // (0.707, 0, 0.707), and ring 2 at pi/2, about (0, 0, 1).
        const double e = i == stacks ? ElevationSweep : ElevationSweep * i / stacks;
        TDPointArray& ring = grid[size_t(i)];
        // Column 0 lies in the XZ plane on +X. radiusZ scales the height on its own, which lets
        // the ellipsoid reuse this grid.
        ring[0] = {std::cos(e) * radius, 0, std::sin(e) * radiusZ};
        for (int32_t j = 1; j <= slices; ++j) {
            const double a = j == slices ? AzimuthSweep : AzimuthSweep * j / slices;
            TMatrix3 m;
            RotationMatrixZ(m, a);
            // Every other column is column 0 turned about Z by its azimuth, so all points of a
            // ring share its elevation and Z.
            TransformPoint3(m, ring[0], ring[size_t(j)]);
        }
    }
    return grid;
}

std::string T3DTeilKugel::MeshKey() const {
    // The key holds the raw bytes of the sweeps, the radius and the clamped counts. Stored counts
    // that clamp alike therefore share a mesh, and Turn is not part of the key.
    std::string key = "kugel";
    for (double v : {AzimuthSweep, ElevationSweep, Radius}) AppendKey(key, v);
    AppendKey(key, MeshStacks());
    AppendKey(key, MeshSlices());
    return key;
}

// A sphere centred at the origin needs no separate normals: each point serves as its own, which
// DrawGrid uses when Normals is empty.
TSphereMesh T3DTeilKugel::MakeMesh() const { return {SphereGrid(Radius, Radius), {}, {}}; }

void T3DTeilKugel::DrawGrid(GL& gl, const TStacks& grid, const TStacks* normals, bool inverted) const {
    // An ellipsoid with a zero radius leaves an empty mesh, which draws nothing here.
    if (grid.empty()) return;
    const size_t stacks = grid.size() - 1, slices = grid[0].size() - 1;
    const bool closed = ClosedTop();
    auto emit = [&](size_t i, size_t j) {
        EmitNormal(gl, normals ? (*normals)[i][j] : grid[i][j], inverted);
        gl.Vertex(grid[i][j]);
    };
    // With a closed top the last ring sits at the pole, so the fan replaces its strip. With one
    // stack that leaves no strips, only the fan from the pole to ring 0. Closed grids need at
    // least two rings.
    const size_t strips = closed ? stacks - 1 : stacks;
    for (size_t i = 0; i < strips; ++i) {
        gl.Begin(GL::QUAD_STRIP);
        for (size_t j = 0; j <= slices; ++j) {
            // Emitting the upper ring before the lower one in each column fixes the winding of
            // every quad in the strip.
            emit(i + 1, j);
            emit(i, j);
        }
        gl.End();
    }
    if (closed) {
        gl.Begin(GL::TRIANGLE_FAN);
        // The fan's centre is column 0 of the top ring, and its rim is the ring below, walked over
        // every column.
        emit(stacks, 0);
        for (size_t j = 0; j <= slices; ++j) emit(stacks - 1, j);
        gl.End();
    }
}

void T3DTeilKugel::DrawMesh(GL& gl, bool inverted) const {
    // An empty Normals grid is passed as null, so DrawGrid falls back to the points themselves.
    DrawGrid(gl, fMesh->P, fMesh->Normals.empty() ? nullptr : &fMesh->Normals, inverted);
}

void T3DTeilKugel::ForEachBoundingPoint(const std::function<void(const TDPoint&)>& visit) const {
    // Only the outer grid P is visited. fMesh must be built before this is called.
    for (const TDPointArray& ring : fMesh->P)
        for (const TDPoint& p : ring) visit(p);
}

void T3DTeilEllipsoid::Load(TCLStream& stream) {
    T3DTeilKugel::Load(stream);
    RadiusY = ReadNumber(stream);
    RadiusZ = ReadNumber(stream);
}

std::string T3DTeilEllipsoid::MeshKey() const {
    std::string key = T3DTeilKugel::MeshKey() + "ellipsoid";
    AppendKey(key, RadiusY);
    AppendKey(key, RadiusZ);
    return key;
}

TSphereMesh T3DTeilEllipsoid::MakeMesh() const {
    // Radii of 0 would divide by zero: no mesh.
    if (Radius == 0 || RadiusY == 0 || RadiusZ == 0) return {};
    // SphereGrid's X and Z already match the ellipsoid for Radius and RadiusZ, and only Y is
    // recomputed below. Normals is copied from P first just to give it the same ring and column
    // sizes.
    TSphereMesh mesh{SphereGrid(Radius, RadiusZ), {}, {}};
    mesh.Normals = mesh.P;
    for (size_t i = 0; i < mesh.P.size(); ++i)
        for (size_t j = 0; j < mesh.P[i].size(); ++j) {
            TDPoint& p = mesh.P[i][j];
            // The surface's Y for the point's X and Z: a sweep beyond a half
            // turn folds back, Y never turns negative.
            const double r = 1 - p.X * p.X / (Radius * Radius) - p.Z * p.Z / (RadiusZ * RadiusZ);
            // Worked: r comes to (cos e * sin a)^2, so Y = RadiusY * |cos e * sin a|. At a = 3pi/2
            // and e = 0 the grid's Y is -Radius, but the result is +RadiusY. If rounding pushes r
            // below zero, Y is clamped to 0.
            p.Y = r < 0 ? 0 : std::sqrt(RadiusY * RadiusY * r);
            // Each normal is half the gradient of x^2/Radius^2 + y^2/RadiusY^2 + z^2/RadiusZ^2. It
            // is not scaled to unit length here.
            mesh.Normals[i][j] = {p.X / (Radius * Radius), p.Y / (RadiusY * RadiusY), p.Z / (RadiusZ * RadiusZ)};
        }
    return mesh;
}

void T3DSchale::Load(TCLStream& stream) {
    T3DTeilKugel::Load(stream);
    Thickness = ReadNumber(stream);
    InnerColor = stream.ReadCardinal();
    EdgeColor = stream.ReadCardinal();
}

std::string T3DSchale::MeshKey() const {
    std::string key = T3DTeilKugel::MeshKey() + "schale";
    AppendKey(key, Thickness);
    return key;
}

TSphereMesh T3DSchale::MakeMesh() const {
    // Both surfaces come from SphereGrid with the same clamped counts, so Inner matches P in size,
    // which DrawRims checks.
    return {SphereGrid(Radius, Radius), {}, SphereGrid(Radius - Thickness, Radius - Thickness)};
}

void T3DSchale::Draw3D(GL& gl) {
    // fMesh is null until the mesh is built, and without it there is nothing to draw.
    if (Vertices.empty() || !fMesh) return;
    // A filled shell always gets CullMode 2. This changes the stored member, not just this draw.
    if (FillMode == 0) CullMode = 2;
    // The guard covers the polygon state that SetCulling, SetFrontMode and the inner pass change
    // below.
    TAttribGuard attrib(gl, GL::POLYGON_BIT);
    SetCulling(gl);
    SetFrontMode(gl);
    TPushedMatrix matrix(gl);
    EnterShapeFrame(gl, Vertices[0], Turn);
    // Each part gets its own key suffix, so the three lists of one shell do not collide. Colours
    // are set outside the recorded calls, so they are not part of the shared lists.
    DrawShared(gl, MeshKey() + "outer", [&](GL& g) { DrawGrid(g, fMesh->P, nullptr, false); });
    SetGLColor(gl, InnerColor);
    if (FillMode == 0) {
        // The inside is seen from within: its back faces, filled.
        gl.Disable(GL::CULL_FACE);
        gl.PolygonMode(GL::BACK, GL::FILL);
        gl.PolygonMode(GL::FRONT, GL::LINE);
    }
    DrawShared(gl, MeshKey() + "inner", [&](GL& g) { DrawGrid(g, fMesh->Inner, nullptr, false); });
    if (FillMode == 0) {
        // Restores the shell's culling and front mode for the rims after the inner pass changed
        // them.
        SetCulling(gl);
        SetFrontMode(gl);
    }
    SetGLColor(gl, EdgeColor);
    DrawShared(gl, MeshKey() + "rims", [&](GL& g) { DrawRims(g); });
}

void T3DSchale::DrawRims(GL& gl) const {
    const TStacks& outer = fMesh->P;
    const TStacks& inner = fMesh->Inner;
    // The rims need matching outer and inner grids. An empty or mismatched mesh draws none.
    if (outer.empty() || inner.size() != outer.size()) return;
    const size_t stacks = outer.size() - 1, slices = outer[0].size() - 1;
    // Each strip runs along a border so that its faces look out of the
    // shell's solid; its normal is that of its first face.
    auto strip = [&](const std::vector<std::pair<size_t, size_t>>& cells) {
        gl.Begin(GL::QUAD_STRIP);
        if (cells.size() > 1) {
            const auto [i0, j0] = cells[0];
            const auto [i1, j1] = cells[1];
            // Grids from SphereGrid have at least two rings and two columns, so every border has
            // two cells and gets this normal.
            NormalFromVertices(gl, outer[i0][j0], inner[i0][j0], outer[i1][j1], false);
        }
        for (const auto& [i, j] : cells) {
            gl.Vertex(outer[i][j]);
            gl.Vertex(inner[i][j]);
        }
        gl.End();
    };
    std::vector<std::pair<size_t, size_t>> cells;
    // The borders are walked in turn: column 0 from the top ring down, ring 0 across, the last
    // column upwards, then the top ring back. The reverse loops visit stacks..0 and slices..0
    // without taking an unsigned index below zero.
    for (size_t i = stacks + 1; i-- > 0;) cells.emplace_back(i, 0);
    strip(cells);
    cells.clear();
    for (size_t j = 0; j <= slices; ++j) cells.emplace_back(0, j);
    strip(cells);
    cells.clear();
    for (size_t i = 0; i <= stacks; ++i) cells.emplace_back(i, slices);
    strip(cells);
    // A closed top meets at the pole and has no open border there.
    if (!ClosedTop()) {
        cells.clear();
        for (size_t j = slices + 1; j-- > 0;) cells.emplace_back(stacks, j);
        strip(cells);
    }
}

}  // namespace tk3d
