// Mesh primitives: grids, closing fans and rims, pipe ends and cut faces,
// bends, normals, height ranges, and their life from PrepareGL to
// ReleaseGL.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Recorded.h"
#include "obj3d/CylinderMeshes.h"
#include "obj3d/SphereMeshes.h"

namespace tk3d {
namespace {

using namespace tk3dtest;
using tk3dw::Centre;

constexpr double kHalfPi = std::numbers::pi / 2;

// Adds one for each primitive recorded with the given mode, since the comparison is true or false.
size_t CountMode(const std::vector<TRecordedPrim>& prims, uint32_t mode) {
    size_t n = 0;
    for (const TRecordedPrim& p : prims) n += p.Mode == mode;
    return n;
}

// The full azimuth makes every sphere a closed ring of slices of radius 20, centred at z 5 as the
// outward test below measures; cull 0 is used for the two-sided case.
std::unique_ptr<T3DTeilKugel> Sphere(double elevation, int32_t stacks, int32_t slices, uint8_t cull = 2) {
    return ReadShape<T3DTeilKugel>(tk3dw::PartialSphere(
        Centre(0, 0, 5, 0xFF, cull), {.azimuth = 2 * std::numbers::pi, .elevation = elevation, .radius = 20, .stacks = stacks, .slices = slices}));
}

TEST(MeshDraw, TheSphereClosesWithAFanNearAQuarterTurn) {
    struct Case {
        double elevation;
        int32_t stacks;
        size_t strips, fans;
    };
    // With 4 stacks, an elevation at, just above or just below a quarter turn draws three quad
    // strips and closes the top stack with a fan; 1.55 is far enough below to draw four strips and
    // no fan; zero stacks leave only the fan, and negative stacks still give one strip.
    for (const Case c : {Case{kHalfPi, 4, 3, 1}, Case{kHalfPi + 0.01, 4, 3, 1}, Case{kHalfPi - 0.01, 4, 3, 1},
                         Case{1.55, 4, 4, 0}, Case{kHalfPi, 0, 0, 1}, Case{1.0, -5, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.elevation << " " << c.stacks);
        auto s = Sphere(c.elevation, c.stacks, 6);
        const auto prims = Prims(Drawn(*s));
        EXPECT_EQ(CountMode(prims, GL::QUAD_STRIP), c.strips);
        EXPECT_EQ(CountMode(prims, GL::TRIANGLE_FAN), c.fans);
        // With 6 slices a strip holds (6 + 1) * 2 = 14 vertices, and a fan holds its centre plus 7
        // = 8.
        for (const TRecordedPrim& p : prims) EXPECT_EQ(p.Vertices.size(), p.Mode == GL::QUAD_STRIP ? 14u : 8u);
    }
}

TEST(MeshDraw, AClosedDomeFacesOutwardsAndDrawsNothingUnprepared) {
    auto s = Sphere(kHalfPi, 6, 12);
    // Before PrepareGL there is no mesh, so drawing records nothing.
    GL unprepared;
    s->Draw3D(unprepared);
    EXPECT_TRUE(unprepared.List().Empty());
    const TCompiledScene scene = CompileScene(Drawn(*s));
    const auto tris = Triangles(scene, true);
    ASSERT_GT(tris.size(), 100u);
    for (const TTriangle& t : tris) {
        // Degenerate slivers at the pole have no usable normal and are skipped.
        if (t.Area() < 1e-9) continue;
        const TDPoint m = t.Centre();
        // The centre of the sphere is (0, 0, 5), so the triangle's centre minus that point points
        // outwards and the face normal must agree with it.
        EXPECT_GT(Dot(t.Normal(), {m.X, m.Y, m.Z - 5}), 0);
    }
    // Normals of a sphere point away from its centre.
    for (const TRecordedPrim& p : Prims(Drawn(*s)))
        for (size_t i = 0; i < p.Vertices.size(); ++i) EXPECT_GT(Dot(p.Normals[i], p.Vertices[i]), 0);
    // Releasing drops the mesh, and a later draw records nothing again.
    s->ReleaseGL();
    EXPECT_EQ(s->Mesh(), nullptr);
    GL released;
    s->Draw3D(released);
    EXPECT_TRUE(released.List().Empty());
}

TEST(MeshDraw, TwoSidedMeshesDrawTheBackWithReversedNormals) {
    auto s = Sphere(1.0, 3, 6, 0);
    const auto prims = Prims(Drawn(*s));
    // Three stacks drawn twice: the three front strips, then the same three for the back.
    ASSERT_EQ(prims.size(), 6u);
    // prims[3] is the first back strip, whose normals are those of prims[0] negated.
    EXPECT_EQ(prims[3].Normals[0].X, -prims[0].Normals[0].X);
}

TEST(MeshDraw, ShellRimsFollowTheOpenBorders) {
    for (double elevation : {1.55, kHalfPi}) {
        auto shell = ReadShape<T3DSchale>(tk3dw::Shell(
            Centre(0, 0, 0, 0xFF), {.azimuth = 3, .elevation = elevation, .radius = 20, .stacks = 4, .slices = 6}, 2,
            0xFF00, 0xFF0000));
        const auto prims = Prims(Drawn(*shell));
        // Outer and inner grid, then the rims: first column, bottom ring,
        // last column, and the top ring unless the top is closed.
        const bool closed = elevation == kHalfPi;
        // Closed top: three strips for each grid and three rims, 3 * 2 + 3 = 9; open top: 4 * 2 +
        // 4 = 12.
        EXPECT_EQ(CountMode(prims, GL::QUAD_STRIP), (closed ? 3u : 4u) * 2 + (closed ? 3u : 4u));
        EXPECT_EQ(shell->CullMode, 2);  // filled shells cull their back faces
        // Half the strip count is the index of the first inner grid strip, whose radius is 20 less
        // the thickness 2 passed to the shell.
        const TDPoint inner = prims[CountMode(prims, GL::QUAD_STRIP) / 2].Vertices[0];
        EXPECT_NEAR(std::hypot(inner.X, inner.Y, inner.Z), 18, 1e-9);
    }
}

TEST(MeshDraw, TheEllipsoidFoldsBackBeyondAHalfTurn) {
    auto e = ReadShape<T3DTeilEllipsoid>(tk3dw::PartialEllipsoid(
        Centre(0, 0, 0, 0), {.azimuth = 4.5, .elevation = 1.2, .radius = 20, .stacks = 4, .slices = 12}, 10, 5));
    e->PrepareGL();
    ASSERT_NE(e->Mesh(), nullptr);
    // An azimuth of 4.5 exceeds a half turn, yet every ring point stays at Y of zero or above.
    for (const TDPointArray& ring : e->Mesh()->P)
        for (const TDPoint& p : ring) EXPECT_GE(p.Y, 0);
    // Zero radii would divide: no mesh, no range.
    auto flat = ReadShape<T3DTeilEllipsoid>(
        tk3dw::PartialEllipsoid(Centre(0, 0, 7, 0), {.azimuth = 1, .elevation = 1, .radius = 20, .stacks = 4, .slices = 4}, 0, 5));
    // Both start at 1, so reading 0 shows that GetZRange wrote them.
    int32_t top = 1, bottom = 1;
    flat->GetZRange(top, bottom);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 0);
    EXPECT_TRUE(CompileScene(Drawn(*flat)).Triangles.empty());
}

TEST(MeshDraw, PipeEndsAndCutFaces) {
    struct Case {
        double sweep;
        int32_t flags;
        size_t fans, quads;
    };
    // A full 360 degree sweep has no cut faces, while 359.98 still draws them as one QUADS
    // primitive. Each set flag bit closes one end with fans in place of that end's strip: bit 1
    // alone gives 2 fans, and both bits give 4.
    for (const Case c : {Case{360, 0, 0, 0}, Case{359.98, 0, 0, 1}, Case{180, 3, 4, 1}, Case{360, 1, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << c.sweep << " " << c.flags);
        auto pipe = ReadShape<T3DRohrSegment>(tk3dw::PipeSegment(
            Centre(0, 0, 0, 0xFF), {.base = 10, .top = 10, .height = 30, .segments = 12, .sweep = c.sweep, .baseY = 10},
            3, 1, 2, 3, c.flags));
        const auto prims = Prims(Drawn(*pipe));
        EXPECT_EQ(CountMode(prims, GL::TRIANGLE_FAN), c.fans);
        EXPECT_EQ(CountMode(prims, GL::QUADS), c.quads);
        // Outer and inner surface, and a strip for each open end.
        EXPECT_EQ(CountMode(prims, GL::QUAD_STRIP), 2 + (c.flags & 1 ? 0u : 1u) + (c.flags & 2 ? 0u : 1u));
        for (const TRecordedPrim& p : prims)
            if (p.Mode == GL::QUADS) {
                // One QUADS primitive carries both cut faces, four corners each.
                EXPECT_EQ(p.Vertices.size(), 8u);
            }
    }
}

TEST(MeshDraw, PartialCylinderNormalsAndStraightness) {
    struct Case {
        double top;
        bool horizontal;
    };
    // A top radius within 0.1 of the base over height 20 still counts as straight, so its normals
    // stay horizontal; a top radius of 12 tilts them.
    for (const Case c : {Case{10.05, true}, Case{10.1, true}, Case{12, false}}) {
        auto cyl = ReadShape<T3DTeilZylinder>(tk3dw::PartialCylinder(
            Centre(0, 0, 0, 0), {.base = 10, .top = c.top, .height = 20, .segments = 8, .sweep = 90, .baseY = 10}));
        cyl->PrepareGL();
        for (const TDPoint& n : cyl->Mesh()->Normals) EXPECT_EQ(n.Z == 0, c.horizontal) << c.top;
    }
    // Start angle and sweep in degrees, from +Y towards +X.
    auto cyl = ReadShape<T3DTeilZylinder>(tk3dw::PartialCylinder(
        Centre(0, 0, 0, 0), {.base = 10, .top = 10, .height = 20, .segments = 2, .sweep = 90, .baseY = 5, .startAngle = 0}));
    cyl->PrepareGL();
    // Start angle 0 puts the first base point on the +Y side, and the 90 degree sweep ends the
    // base on +X at radius 10.
    EXPECT_NEAR(cyl->Mesh()->Base.front().Y, 5, 1e-12);
    EXPECT_NEAR(cyl->Mesh()->Base.back().X, 10, 1e-12);
}

TEST(MeshDraw, BentCylinderRingsFollowTheArc) {
    for (double top : {5.0, 9.0}) {
        auto bent = ReadShape<T3DBogenZylinder>(tk3dw::BentCylinder(
            Centre(0, 0, 0, 0), {.base = 5, .top = top, .segments = 8, .sweep = kHalfPi}, 4, 40));
        bent->PrepareGL();
        const TCylinderMesh& m = *bent->Mesh();
        // Four stacks along the bend give five rings.
        ASSERT_EQ(m.Rings.size(), 5u);
        for (size_t k = 0; k < m.Rings.size(); ++k)
            for (const TDPoint& p : m.Rings[k]) EXPECT_NEAR(std::hypot(p.X, p.Y, p.Z), 5 + (top - 5) * k / 4, 1e-9);
        EXPECT_NEAR(m.Path.back().Z, 40, 1e-9);
        const auto prims = Prims(Drawn(*bent));
        ASSERT_EQ(CountMode(prims, GL::QUAD_STRIP), 4u * 2);  // two-sided
        // (8 + 1) * 2 = 18 vertices.
        EXPECT_EQ(prims[0].Vertices.size(), 18u);  // eight segments and back to the first
    }
    // Counts below what a tube needs are raised, not trusted.
    auto thin = ReadShape<T3DBogenZylinder>(
        tk3dw::BentCylinder(Centre(0, 0, 0, 0), {.base = 5, .top = 5, .segments = 1, .sweep = 0}, 0, 40));
    thin->PrepareGL();
    // One segment and a zero count are raised to two rings of three points each.
    EXPECT_EQ(thin->Mesh()->Rings.size(), 2u);
    EXPECT_EQ(thin->Mesh()->Rings[0].size(), 3u);
}

TEST(MeshDraw, HeightRangesOfMeshes) {
    // Each entry gives the expected top and bottom: the dome centred at z 5 with radius 20 spans
    // 25 down to 5, turned over it spans 5 down to -15, and the bend rises to 40 plus its radius
    // 5.
    ExpectRanges({
        {"dome", tk3dw::PartialSphere(Centre(0, 0, 5, 0), {.azimuth = 6.3, .elevation = kHalfPi, .radius = 20, .stacks = 4, .slices = 8}), 25, 5},
        {"dome upside down",
         tk3dw::PartialSphere(Centre(0, 0, 5, 0), {.azimuth = 6.3, .elevation = kHalfPi, .radius = 20, .stacks = 4, .slices = 8, .turn = {180, 0, 0}}),
         5, -15},
        {"pipe", tk3dw::PipeSegment(Centre(0, 0, 2, 0), {.base = 10, .top = 10, .height = 30, .segments = 8, .sweep = 360, .turn = {90, 0, 0}, .baseY = 10}, 3, 0, 0, 0, 0), 15, -11},
        {"bend", tk3dw::BentCylinder(Centre(0, 0, 0, 0), {.base = 5, .top = 5, .segments = 8, .sweep = kHalfPi}, 4, 40), 45, 0},
    });
}

TEST(MeshDraw, IdenticalPrimitivesShareTheirMesh) {
    auto a = Sphere(1.0, 4, 8), b = Sphere(1.0, 4, 8), c = Sphere(1.1, 4, 8);
    for (auto* s : {a.get(), b.get(), c.get()}) s->PrepareGL();
    // Equal parameters yield the same mesh object, and a different elevation yields a different
    // one.
    EXPECT_EQ(a->Mesh(), b->Mesh());
    EXPECT_NE(a->Mesh(), c->Mesh());
}

}  // namespace
}  // namespace tk3d
