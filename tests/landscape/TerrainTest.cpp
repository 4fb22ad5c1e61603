// Terrain points: adding, updating, raising, the stored form, and the mesh
// drawn within the owner's outline.
#include <gtest/gtest.h>

#include "WriteModules.h"
#include "landscape/Delaunay.h"
#include "layoutfile/Errors.h"
#include "layoutfile/Stream.h"
#include "obj3d/GL.h"
#include "obj3d/PointArrays.h"

namespace tk3d {
namespace {

// Adding at a point that is already taken keeps the first colour and height. AddOrUpdateVertex
// always replaces the height, and it replaces the colour only when its fourth argument is true.
TEST(Terrain, AddingAtAnExistingPoint) {
    TDelaunay t;
    t.AddVertex(10, 20, true, 0x11, 5);
    t.AddVertex(10, 20, true, 0x22, 7);
    ASSERT_EQ(t.VertexCount(), 1);
    EXPECT_EQ(t.Vertex(1), (dVertex{10, 20, 5, 0x11}));
    t.AddOrUpdateVertex(10, 20, true, false, 0x33, 9);
    EXPECT_EQ(t.Vertex(1), (dVertex{10, 20, 9, 0x11}));
    t.AddOrUpdateVertex(10, 20, true, true, 0x33, 9);
    EXPECT_EQ(t.Vertex(1).Color, 0x33u);
    // Many points: the lookup goes through the index, with the same answers.
    for (int i = 0; i < 100; ++i) t.AddVertex(i, -i, true, 0, i);
    t.AddOrUpdateVertex(10, 20, true, true, 0x44, 1);
    EXPECT_EQ(t.VertexCount(), 101);
    EXPECT_EQ(t.Vertex(1).Color, 0x44u);
    EXPECT_EQ(t.FindVertex(57, -57), 59);
}

// With false as the third argument, a point is added only inside the owner's outline: (150, 50) is
// skipped with false and added with true. A terrain with no owner adds nothing with false.
TEST(Terrain, WithoutTheCheckOnlyInsideTheOwner) {
    struct TOwner : TTerrainOwner {
        TPointArrayClass outline;
        const TPointArrayClass* TerrainOutline() override { return &outline; }
    } owner;
    owner.outline.AddRectOutline({0, 100, 100, 0});
    TDelaunay t(&owner);
    t.AddVertex(50, 50, false, 0, 1);
    t.AddVertex(150, 50, false, 0, 1);
    t.AddVertex(150, 50, true, 0, 1);
    EXPECT_EQ(t.VertexCount(), 2);
    TDelaunay orphan;
    orphan.AddVertex(50, 50, false, 0, 1);
    EXPECT_EQ(orphan.VertexCount(), 0);
}

// Heights are clamped to ±30000: 10 + 40000 and −10 + 40000 both become 30000, and 30000 − 70000 =
// −40000 becomes −30000.
TEST(Terrain, RaisingClampsTheHeights) {
    TDelaunay t;
    t.AddVertex(0, 0, true, 0, 10);
    t.AddVertex(1, 0, true, 0, -10);
    t.RaiseAll(40000);
    EXPECT_EQ(t.Vertex(1).Z, 30000);
    EXPECT_EQ(t.Vertex(2).Z, 30000);
    t.RaiseAll(-70000);
    EXPECT_EQ(t.Vertex(1).Z, -30000);
}

// Appends the given number of zero bytes after the terrain and checks that the reader stops before
// them.
std::unique_ptr<TDelaunay> ReadTerrain(const tk3dw::WTerrain& w, size_t trailing = 0) {
    tk3dw::TLayoutWriter out;
    tk3dw::WriteTerrain(out, w);
    out.Zeros(trailing);
    TMemoryStream s(out.bytes);
    auto t = std::make_unique<TDelaunay>();
    t->ReadFrom(s);
    EXPECT_EQ(s.Position(), int64_t(out.bytes.size() - trailing));
    return t;
}

TEST(Terrain, StoredForm) {
    // E = 1: no records at all.
    EXPECT_EQ(ReadTerrain({.version = 7, .vertices = {}}, 4)->VertexCount(), 0);
    // E = 5: 80 bytes of records, the first ignored, built at once.
    auto t = ReadTerrain({.vertices = {{0, 0, 1, 2}, {100, 0, 3, 4}, {0, 100, 5, 6}, {100, 100, 7, 8}}});
    // Four records of a square are triangulated on reading into two triangles.
    EXPECT_EQ(t->VertexCount(), 4);
    EXPECT_TRUE(t->fBuilt);
    EXPECT_EQ(t->fTriangleCount, 2);
}

// A vertex end of −1, one past the records (6 for four vertices) or INT32_MAX must throw
// EReadError. FAIL() catches a read that returns normally.
TEST(Terrain, HostileVertexEnds) {
    for (int32_t end : {-1, 6, INT32_MAX}) {
        SCOPED_TRACE(end);
        tk3dw::TLayoutWriter out;
        tk3dw::WriteTerrain(out, {.vertices = {{0, 0}, {1, 1}, {2, 0}, {3, 3}}, .vertexEnd = end});
        TMemoryStream s(out.bytes);
        TDelaunay t;
        try {
            t.ReadFrom(s);
            FAIL();
        } catch (const EReadError&) {
        }
    }
}

// The seven outline points close the L, so its six corners become vertices. Five triangles are
// built, and the one whose centre lies in the notch is not drawn.
TEST(Terrain, DrawsTheTrianglesInsideTheOutlineWithVertexColours) {
    // An L: the triangle across the notch has its centre outside.
    struct TOwner : TTerrainOwner {
        TPointArrayClass outline;
        const TPointArrayClass* TerrainOutline() override { return &outline; }
    } owner;
    for (const TPoint& p : {TPoint{0, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 200}, {0, 200}, {0, 0}})
        owner.outline.AddPoint(p);
    TDelaunay t(&owner);
    t.ResetToOwnerPoints();
    ASSERT_EQ(t.VertexCount(), 6);  // every corner, those on the far edges too
    t.Build();
    ASSERT_EQ(t.fTriangleCount, 5);
    EXPECT_EQ(t.DrawnTriangleCount(), 4);

    // Two colours, so that the colour in force must change between vertices.
    for (int32_t i = 1; i < t.VertexEnd(); ++i) t.fVertices[size_t(i)].Color = i % 2 ? 0x0000FF : 0x00FF00;
    GL gl;
    t.Draw(gl);
    int vertices = 0, triangles = 0;
    double red = -1;
    for (const TGLCall& c : gl.List().Calls()) {
        if (c.Op == TGLOp::Color) red = c.V[0];
        if (c.Op == TGLOp::Vertex) {
            ++vertices;
            const std::optional<int32_t> i = t.FindVertex(int32_t(c.V[0]), int32_t(c.V[1]));
            ASSERT_TRUE(i);
            EXPECT_EQ(red, *i % 2 ? 1.0 : 0.0) << "vertex " << *i;
        }
        if (c.Op == TGLOp::Begin) {
            ++triangles;
            // All four drawn triangles go into one TRIANGLES block, which gives 4 × 3 = 12
            // vertices.
            EXPECT_EQ(c.A, GL::TRIANGLES);
        }
    }
    EXPECT_EQ(triangles, 1);
    EXPECT_EQ(vertices, 12);
}

// The square with a raised centre splits into four triangles and 12 drawn vertices. Normals are
// emitted only when lighting is recorded, and the last normal before each vertex must equal that
// vertex's entry in VertexNormals.
TEST(Terrain, NormalsAreDrawnOnlyForLight) {
    struct TOwner : TTerrainOwner {
        TPointArrayClass outline;
        const TPointArrayClass* TerrainOutline() override { return &outline; }
    } owner;
    for (const TPoint& p : {TPoint{0, 0}, {200, 0}, {200, 200}, {0, 200}, {0, 0}}) owner.outline.AddPoint(p);
    TDelaunay t(&owner);
    t.ResetToOwnerPoints();
    t.AddVertex(100, 100, false, 0, 50);  // a peak: no normal points straight up
    t.Build();
    const std::vector<TFPoint> normals = t.VertexNormals();
    for (bool lighting : {true, false}) {
        GL gl;
        gl.RecordLighting = lighting;
        t.Draw(gl);
        int drawn = 0;
        const TGLCall* normal = nullptr;
        for (const TGLCall& c : gl.List().Calls()) {
            if (c.Op == TGLOp::Normal) normal = &c;
            if (c.Op != TGLOp::Vertex) continue;
            ++drawn;
            if (!lighting) continue;
            ASSERT_NE(normal, nullptr);
            const int32_t i = *t.FindVertex(int32_t(c.V[0]), int32_t(c.V[1]));
            EXPECT_EQ(normal->V[0], normals[size_t(i)].X) << "vertex " << i;
            EXPECT_EQ(normal->V[1], normals[size_t(i)].Y) << "vertex " << i;
            EXPECT_EQ(normal->V[2], normals[size_t(i)].Z) << "vertex " << i;
        }
        EXPECT_EQ(drawn, 12) << lighting;
        EXPECT_EQ(normal != nullptr, lighting);
    }
    // The corners of the square share the peak's slopes, tilted outwards.
    EXPECT_LT(normals[size_t(*t.FindVertex(0, 0))].X, 0);
    EXPECT_GT(normals[size_t(*t.FindVertex(200, 200))].Y, 0);
}

// The midpoints of (0,0), (9,0) and (0,9), taken as integers, are (4,0), (4,4) and (0,4), and the
// expected point is (3,3). Three vertices on one line give (0,0).
TEST(Terrain, ReferencePointIsTheCentroidOfIntegerMidpoints) {
    TDelaunay t;
    t.AddVertex(0, 0, true, 0, 0);
    t.AddVertex(9, 0, true, 0, 0);
    t.AddVertex(0, 9, true, 0, 0);
    const dTriangle tr{1, 2, 3};
    EXPECT_EQ(t.ReferencePoint(tr), (TPoint{3, 3}));
    t.AddVertex(20, 0, true, 0, 0);
    EXPECT_EQ(t.ReferencePoint(dTriangle{1, 2, 4}), (TPoint{0, 0}));  // no intersection
}

}  // namespace
}  // namespace tk3d
