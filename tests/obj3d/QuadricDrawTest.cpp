// Quadrics: what the generators emit (GLU's primitives, counts, order,
// orientation and normals), the passes of two-sided shapes, extents and
// the reuse of identical shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Recorded.h"
#include "obj3d/QuadricShapes.h"
#include "obj3d/Quadrics.h"
#include "obj3d/SharedShapes.h"

namespace tk3d {
namespace {

using namespace tk3dtest;
using tk3dw::Centre;
using tk3dw::WTurn;

// Reduces a recording to one pair per primitive, its GL mode and vertex count, so whole shapes
// compare in one expectation.
std::vector<std::pair<uint32_t, size_t>> Shape(const TGLList& list) {
    std::vector<std::pair<uint32_t, size_t>> out;
    for (const TRecordedPrim& p : Prims(list)) out.emplace_back(p.Mode, p.Vertices.size());
    return out;
}

// Runs f against a fresh GL and takes the recorded list.
template <class F>
TGLList Generated(F&& f) {
    GL gl;
    f(gl);
    return gl.TakeList();
}

TEST(QuadricShapes, PrimitivesAndVertexCountsOfEachShape) {
    using P = std::vector<std::pair<uint32_t, size_t>>;
    // A full disk with 12 slices is a fan of the centre plus 13 rim points, the first repeated at
    // the end. Two loops around inner radius 4 give two strips of 2 × 13.
    EXPECT_EQ(Shape(Generated([](GL& g) { QuadricDisk(g, 0, 10, 12, 1, false); })), (P{{GL::TRIANGLE_FAN, 14}}));
    EXPECT_EQ(Shape(Generated([](GL& g) { QuadricDisk(g, 4, 10, 12, 2, false); })),
              (P{{GL::QUAD_STRIP, 26}, {GL::QUAD_STRIP, 26}}));
    // With 4 stacks the sphere has two pole fans of 1 + 11 and 4 − 2 = 2 strips of 2 × 11.
    EXPECT_EQ(Shape(Generated([](GL& g) { QuadricSphere(g, 10, 10, 4, false); })),
              (P{{GL::TRIANGLE_FAN, 12}, {GL::TRIANGLE_FAN, 12}, {GL::QUAD_STRIP, 22}, {GL::QUAD_STRIP, 22}}));
    EXPECT_EQ(Shape(Generated([](GL& g) { QuadricCylinder(g, 10, 5, 20, 8, 3, true); })),
              (P(3, {GL::QUAD_STRIP, 18})));
    // GLU's limits: too few slices or stacks or a negative radius draw
    // nothing; more than 239 slices are cut to 239.
    EXPECT_TRUE(Generated([](GL& g) { QuadricSphere(g, 10, 1, 4, false); }).Empty());
    EXPECT_TRUE(Generated([](GL& g) { QuadricCylinder(g, -1, 5, 20, 8, 1, false); }).Empty());
    EXPECT_TRUE(Generated([](GL& g) { QuadricDisk(g, 11, 10, 8, 1, false); }).Empty());
    // 100000 slices are cut to 239, giving a strip of 2 × (239 + 1) = 480.
    EXPECT_EQ(Shape(Generated([](GL& g) { QuadricCylinder(g, 1, 1, 1, 100000, 1, false); })),
              (P{{GL::QUAD_STRIP, 480}}));
}

TEST(QuadricShapes, PartialDisksTurnClockwiseFromPlusY) {
    const auto prims = Prims(Generated([](GL& g) { QuadricPartialDisk(g, 5, 10, 3, 1, 0, 90, false); }));
    ASSERT_EQ(prims.size(), 1u);
    const auto& v = prims[0].Vertices;
    // The first vertex lies on the outer radius along +Y, and the one before last lies along +X
    // after 90 degrees, so the disk turns clockwise.
    EXPECT_NEAR(v.front().X, 0, 1e-12);
    EXPECT_NEAR(v.front().Y, 10, 1e-12);
    EXPECT_NEAR(v[v.size() - 2].X, 10, 1e-12);
    EXPECT_NEAR(v[v.size() - 2].Y, 0, 1e-12);
    // A negative sweep is the same disk from the other end.
    const auto back = Prims(Generated([](GL& g) { QuadricPartialDisk(g, 5, 10, 3, 1, 90, -90, false); }));
    EXPECT_EQ(back[0].Vertices, v);
}

// Outside shapes wind counter-clockwise seen from outside, inside ones the
// other way; flat normals agree with the winding.
TEST(QuadricShapes, OrientationOfFacesAndNormals) {
    struct Case {
        const char* name;
        std::function<void(GL&, bool)> draw;
        TDPoint centre;
    };
    // Each centre is a point inside the shape, so that the vector from it to a face points
    // outward. The cylinder's is at half of height 20. The disks' is below their plane, making +Z
    // their outside.
    const Case cases[] = {
        {"sphere", [](GL& g, bool in) { QuadricSphere(g, 10, 12, 6, in); }, {0, 0, 0}},
        {"cylinder", [](GL& g, bool in) { QuadricCylinder(g, 10, 4, 20, 12, 2, in); }, {0, 0, 10}},
        {"disk", [](GL& g, bool in) { QuadricDisk(g, 3, 10, 12, 1, in); }, {0, 0, -1}},
        {"fan disk", [](GL& g, bool in) { QuadricDisk(g, 0, 10, 12, 1, in); }, {0, 0, -1}},
    };
    for (const Case& c : cases)
        for (bool inside : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (inside ? " inside" : " outside"));
            const TGLList list = Generated([&](GL& g) { c.draw(g, inside); });
            const TCompiledScene scene = CompileScene(list);
            const auto tris = Triangles(scene, false);
            ASSERT_FALSE(tris.empty());
            for (const TTriangle& t : tris) {
                if (t.Area() < 1e-9) continue;  // degenerate triangles at the poles
                const TDPoint m = t.Centre();
                const double out = Dot(t.Normal(), {m.X - c.centre.X, m.Y - c.centre.Y, m.Z - c.centre.Z});
                EXPECT_EQ(out > 0, !inside);
            }
            // Only QUAD_STRIP primitives carry per-vertex normals worth checking; fans are covered
            // by the triangle test above.
            for (const TRecordedPrim& p : Prims(list)) {
                if (p.Mode != GL::QUAD_STRIP) continue;
                for (size_t i = 0; i < p.Vertices.size(); ++i) {
                    const TDPoint& v = p.Vertices[i];
                    const double out =
                        Dot(p.Normals[i], {v.X - c.centre.X, v.Y - c.centre.Y, v.Z - c.centre.Z});
                    EXPECT_EQ(out > 0, !inside);
                }
            }
        }
}

TEST(QuadricDraw, TwoSidedShapesDrawOutsideThenInside) {
    auto sphere = ReadShape<T3DKugel>(tk3dw::Sphere(Centre(5, 6, 7, 0xFF), {}, 10, 8, 6));
    const TCompiledScene both = CompileScene(Drawn(*sphere));
    const auto tris = Triangles(both, true);
    size_t outward = 0, inward = 0;
    for (const TTriangle& t : tris) {
        if (t.Area() < 1e-9) continue;
        const TDPoint m = t.Centre();
        (Dot(t.Normal(), {m.X - 5, m.Y - 6, m.Z - 7}) > 0 ? outward : inward)++;
    }
    // A two-sided sphere draws as many inward-facing triangles as outward ones.
    EXPECT_EQ(outward, inward);
    EXPECT_GT(outward, 0u);
    // CullMode 2 (the fifth argument of Centre) halves the triangle count.
    auto culled = ReadShape<T3DKugel>(tk3dw::Sphere(Centre(5, 6, 7, 0xFF, 2), {}, 10, 8, 6));
    EXPECT_EQ(Triangles(CompileScene(Drawn(*culled)), true).size() * 2, tris.size());
    // FillMode 2 leaves only the inside.
    auto inside = ReadShape<T3DKugel>(tk3dw::Sphere(Centre(5, 6, 7, 0xFF, 0, 2), {}, 10, 8, 6));
    EXPECT_EQ(Triangles(CompileScene(Drawn(*inside)), false).size() * 2, tris.size());
    // Without a centre there is nothing to draw and no range.
    tk3dw::WVertexList none;
    // A vertex list with no centre vertex draws nothing. GetZRange must then overwrite both 1s
    // with 0.
    auto empty = ReadShape<T3DKugel>(tk3dw::Sphere(none, {}, 10, 8, 6));
    EXPECT_TRUE(Drawn(*empty).Empty());
    int32_t top = 1, bottom = 1;
    empty->GetZRange(top, bottom);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 0);
}

TEST(QuadricDraw, EllipsesStretchTheDiskAlongY) {
    // Outer radius 10 along X is stretched to 4 along Y, so the box reaches X 10 and Y 4.
    auto e = ReadShape<T3DEllipse>(tk3dw::Ellipse(Centre(0, 0, 0, 0, 2), {}, 0, 10, 16, 4));
    const TCompiledScene s = CompileScene(Drawn(*e));
    EXPECT_NEAR(s.Box.Max.X, 10, 1e-4);
    EXPECT_NEAR(s.Box.Max.Y, 4, 1e-4);
    // A zero outer radius would divide by zero: nothing.
    auto zero = ReadShape<T3DEllipse>(tk3dw::Ellipse(Centre(0, 0, 0, 0, 2), {}, 0, 0, 16, 4));
    EXPECT_TRUE(CompileScene(Drawn(*zero)).Triangles.empty());
}

TEST(QuadricDraw, ExtentsOfTurnedShapes) {
    // Each case gives the shape's name, its top and its bottom. Ranges are whole numbers: a disk
    // at Z 5 turned −60 reaches 5 ± 10·sin 60 ≈ 13.66 and −3.66, recorded as 14 and −4. The
    // untilted ellipsoid spans 2 ± 3, and tilted 90 about X it spans ±5.
    ExpectRanges({
        {"disk turned about Z", tk3dw::Disk(Centre(0, 0, 5, 0), {0, 0, 70}, 0, 10, 8), 5, 5},
        {"disk on edge", tk3dw::Disk(Centre(0, 0, 5, 0), {90, 0, 0}, 0, 10, 8), 15, -5},
        // Turned downwards the extent keeps its size, not its sign.
        {"disk turned down", tk3dw::Disk(Centre(0, 0, 5, 0), {-60, 0, 0}, 0, 10, 8), 14, -4},
        {"ellipse on edge", tk3dw::Ellipse(Centre(0, 0, 0, 0), {0, -90, 0}, 0, 10, 8, 4), 10, -10},
        {"sphere 12.6", tk3dw::Sphere(Centre(0, 0, 0, 0), {}, 12.6, 8, 8), 13, -13},
        {"ellipsoid", tk3dw::Ellipsoid(Centre(0, 0, 2, 0), {}, 10, 8, 8, 5, 3), 5, -1},
        {"ellipsoid tilted", tk3dw::Ellipsoid(Centre(0, 0, 0, 0), {90, 0, 0}, 10, 8, 8, 5, 3), 5, -5},
        {"cylinder", tk3dw::Cylinder(Centre(0, 0, 5, 0), {}, 15, 10, 40, 8, 1), 45, 5},
        {"cylinder upside down", tk3dw::Cylinder(Centre(0, 0, 50, 0), {180, 0, 0}, 15, 10, 40, 8, 1), 50, 10},
        {"elliptic cylinder", tk3dw::EllipticCylinder(Centre(0, 0, 0, 0), {}, 15, 10, 40, 8, 1, 5), 40, 0},
    });
}

TEST(QuadricDraw, IdenticalShapesAreRecordedOnce) {
    auto a = ReadShape(tk3dw::Sphere(Centre(0, 0, 0, 0xFF, 2), {}, 10, 12, 8));
    // b differs from a only in position, colour and turn, so both reuse one recorded list. c's
    // radius of 11 needs a list of its own.
    auto b = ReadShape(tk3dw::Sphere(Centre(50, 0, 0, 0x00FF00, 2), {10, 0, 0}, 10, 12, 8));
    auto c = ReadShape(tk3dw::Sphere(Centre(90, 0, 0, 0xFF, 2), {}, 11, 12, 8));
    auto record = [&] {
        GL gl;
        for (auto* s : {a.get(), b.get(), c.get()}) s->Draw3D(gl);
        return gl.TakeList();
    };
    const TGLList shared = record();
    std::vector<const TGLList*> called;
    for (const TGLCall& call : shared.Calls())
        if (call.Op == TGLOp::CallList) called.push_back(shared.Lists().at(call.A).get());
    ASSERT_EQ(called.size(), 3u);
    EXPECT_EQ(called[0], called[1]);
    EXPECT_NE(called[0], called[2]);
    // The list called twice in a row is held once.
    EXPECT_EQ(shared.Lists().size(), 2u);
    // Sharing is a global switch. It is turned back on before any expectation so that other tests
    // still see sharing enabled.
    SetShapeSharing(false);
    const TGLList plain = record();
    SetShapeSharing(true);
    EXPECT_TRUE(plain.Lists().empty());
    const TCompiledScene s1 = CompileScene(shared), s2 = CompileScene(plain);
    // The shared and plain recordings must compile to the same triangles and extent.
    EXPECT_EQ(s1.TriangleCount(), s2.TriangleCount());
    EXPECT_EQ(s1.Box.Max.X, s2.Box.Max.X);
}

}  // namespace
}  // namespace tk3d
