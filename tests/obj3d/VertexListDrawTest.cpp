// Drawing of vertex lists, the box and the complex polygon: the primitives,
// vertex orders, normals and passes they record.
#include <gtest/gtest.h>

#include "Recorded.h"
#include "obj3d/T3DComplexPolygon.h"
#include "obj3d/T3DSquare.h"
#include "obj3d/Tessellation.h"

namespace tk3d {
namespace {

using namespace tk3dtest;
using tk3dw::WVertex;
using tk3dw::WVertexList;

// Wraps entries in a list with the given mode and pass flags. The defaults, cull 2 and fill 0,
// give a single pass, which the one-primitive strip cases rely on.
WVertexList List(int32_t mode, std::vector<WVertex> v, uint8_t cull = 2, uint8_t fill = 0) {
    WVertexList l;
    l.mode = mode;
    l.vertices = std::move(v);
    l.cullMode = cull;
    l.fillMode = fill;
    return l;
}

// Positions 0, 1, 2, ... at x = index.
std::vector<WVertex> Numbered(int n) {
    std::vector<WVertex> v;
    // The y coordinate alternates between 0 and 1, so any three consecutive positions span a real
    // triangle rather than a line.
    for (int i = 0; i < n; ++i) v.push_back({double(i), double(i % 2), 0});
    return v;
}

std::vector<int> Order(const TRecordedPrim& p) {
    std::vector<int> out;
    // Each recorded vertex's X is the entry index that Numbered gave it, so this returns the
    // indices in the order they were emitted.
    for (const TDPoint& v : p.Vertices) out.push_back(int(v.X));
    return out;
}

TEST(VertexListDraw, StripsAndFansBecomeTrianglesAndQuadsInGLsOrder) {
    struct Case {
        int32_t mode;
        int count;
        uint32_t drawnAs;
        std::vector<int> order;
    };
    // Modes follow GL numbering. A strip keeps its winding by taking odd triangles backwards, so
    // four entries give (0,1,2) then (3,2,1). A fan pivots on entry 0. A quad strip walks each two
    // pairs around their outline, so six entries give (0,1,3,2) and (2,3,5,4).
    const Case cases[] = {
        {5, 4, GL::TRIANGLES, {0, 1, 2, 3, 2, 1}},
        {5, 5, GL::TRIANGLES, {0, 1, 2, 3, 2, 1, 2, 3, 4}},
        {6, 5, GL::TRIANGLES, {0, 1, 2, 0, 2, 3, 0, 3, 4}},
        {8, 6, GL::QUADS, {0, 1, 3, 2, 2, 3, 5, 4}},
        {4, 6, GL::TRIANGLES, {0, 1, 2, 3, 4, 5}},
        {7, 4, GL::QUADS, {0, 1, 2, 3}},
        {9, 5, GL::POLYGON, {0, 1, 2, 3, 4}},
        {0, 2, GL::POINTS, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto s = ReadShape(tk3dw::Linie(List(c.mode, Numbered(c.count))));
        const auto prims = Prims(Drawn(*s));
        // However many triangles or quads a strip or fan makes, they are recorded as one primitive
        // of the drawn mode.
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_EQ(prims[0].Mode, c.drawnAs);
        EXPECT_EQ(Order(prims[0]), c.order);
    }
}

TEST(VertexListDraw, ExplicitNormalsOnlyWhenTheListStartsWithOne) {
    const WVertex n{0, 0, 5, 0, 2};
    // Normals before every position of a strip: the strip still counts its
    // positions, not its entries, and reads nothing past them.
    auto s = ReadShape(tk3dw::Linie(List(5, {n, {0, 0, 0}, n, {1, 1, 0}, n, {2, 0, 0}, n, {3, 1, 0}})));
    auto prims = Prims(Drawn(*s));
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(Order(prims[0]), (std::vector<int>{0, 1, 2, 3, 2, 1}));
    for (const TDPoint& normal : prims[0].Normals) EXPECT_EQ(normal, (TDPoint{0, 0, 5}));
    // There is one normal call per emitted vertex: two triangles of three vertices each.
    EXPECT_EQ(CountOps(Drawn(*s), TGLOp::Normal), 6u);
    // Not first: every normal entry is skipped and face normals computed.
    auto t = ReadShape(tk3dw::Linie(List(4, {{0, 0, 0}, n, {1, 0, 0}, {0, 1, 0}})));
    prims = Prims(Drawn(*t));
    EXPECT_EQ(prims[0].Vertices.size(), 3u);
    EXPECT_EQ(prims[0].Normals[0].Z, 0);  // from entries 0, 1, 2: the normal entry is one of them
}

TEST(VertexListDraw, OwnColoursAreMadeCurrentBeforeTheirVertex) {
    auto s = ReadShape(tk3dw::Linie(List(3, {{0, 0, 0, 0x0000FF, 1}, {1, 0, 0, 0x00FF00, 0}, {2, 0, 0, 0xFF0000, 1}})));
    const TGLList list = Drawn(*s);
    std::vector<std::pair<TGLOp, double>> seq;
    // Only colour and vertex calls are kept, each with its first component: red for a colour, X
    // for a vertex.
    for (const TGLCall& c : list.Calls())
        if (c.Op == TGLOp::Color || c.Op == TGLOp::Vertex) seq.emplace_back(c.Op, c.V[0]);
    // Colours are in 0xBBGGRR order, so 0x0000FF gives red 1 and 0xFF0000 gives red 0. The middle
    // entry's colour flag is 0, so it emits no colour call and keeps the first colour.
    EXPECT_EQ(seq, (std::vector<std::pair<TGLOp, double>>{
                       {TGLOp::Color, 1}, {TGLOp::Vertex, 0}, {TGLOp::Vertex, 1}, {TGLOp::Color, 0}, {TGLOp::Vertex, 2}}));
}

TEST(VertexListDraw, PassesFollowCullAndFillModes) {
    struct Case {
        int32_t mode;
        uint8_t cull, fill;
        size_t draws;
    };
    // Cull 0 with fill 0 draws triangles and points twice. Mode 3, a fill of 2, or cull 1 or 2
    // draws once.
    for (const Case c : {Case{4, 0, 0, 2}, Case{4, 0, 2, 1}, Case{4, 1, 0, 1}, Case{4, 2, 1, 1}, Case{0, 0, 0, 2},
                         Case{3, 0, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << int(c.cull) << " " << int(c.fill));
        auto s = ReadShape(tk3dw::Linie(List(c.mode, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, c.cull, c.fill)));
        const auto prims = Prims(Drawn(*s));
        EXPECT_EQ(prims.size(), c.draws);
        // The back pass reverses the computed normal.
        if (c.draws == 2 && c.mode == 4) {
            EXPECT_EQ(prims[1].Normals[0].Z, -prims[0].Normals[0].Z);
        }
    }
    // Two-sided triangles show their front filled from above and their
    // back from below.
    auto s = ReadShape(tk3dw::Linie(List(4, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 0, 0)));
    const TCompiledScene scene = CompileScene(Drawn(*s));
    EXPECT_EQ(Triangles(scene, true, GL::BACK).size(), 1u);
    EXPECT_EQ(Triangles(scene, true, GL::FRONT).size(), 1u);
}

TEST(VertexListDraw, ABoxNeedsEightCornersAndFacesOutwards) {
    for (int n : {7, 9}) {
        // Seven or nine corners do not make a box, so nothing at all is recorded.
        std::vector<WVertex> v(size_t(n), WVertex{1, 2, 3});
        auto s = ReadShape(tk3dw::Box(List(0, v)));
        EXPECT_TRUE(Drawn(*s).Empty()) << n;
    }
    // A cube of side 10 centred on (5, 5, 5); the first corner carries its own colour.
    auto box = ReadShape(tk3dw::Box(List(0, {{0, 0, 0, 0x10, 1}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0},
                                             {0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}})));
    const TCompiledScene scene = CompileScene(Drawn(*box));
    const auto tris = Triangles(scene, true);
    ASSERT_EQ(tris.size(), 12u);
    double area = 0;
    for (const TTriangle& t : tris) {
        const TDPoint c = t.Centre();
        // The normal points the same way as the vector from the cube's centre to the triangle,
        // that is, outwards.
        EXPECT_GT(Dot(t.Normal(), {c.X - 5, c.Y - 5, c.Z - 5}), 0);
        area += t.Area();
    }
    // Six faces of 10 by 10 add up to 600, so no face is missing or doubled.
    EXPECT_NEAR(area, 600, 1e-9);
}

TEST(VertexListDraw, APolygonWithAHoleIsTessellatedAroundIt) {
    WVertexList l = List(9, {{0, 0, 0, 0x00FF00}, {60, 0, 0}, {60, 60, 0}, {0, 60, 0},
                             {20, 20, 0}, {40, 20, 0}, {40, 40, 0}, {20, 40, 0}}, 2);
    // Contours are inclusive index ranges: entries 0 to 3 are the 60 by 60 outline and entries 4
    // to 7 are the 20 by 20 hole.
    auto p = ReadShape(tk3dw::ComplexPolygon(l, {{0, 3}, {4, 7}}));
    const TCompiledScene scene = CompileScene(Drawn(*p));
    double area = 0;
    for (const TTriangle& t : Triangles(scene, true)) {
        area += t.Area();
        const TDPoint c = t.Centre();
        // No triangle's centre falls inside the hole.
        EXPECT_FALSE(c.X > 20 && c.X < 40 && c.Y > 20 && c.Y < 40);
        EXPECT_EQ(scene.Triangles[0].Corner(0).Color[1], 255);  // the first entry's colour
    }
    // The area is the outline's area less the hole's: 3600 - 400 = 3200.
    EXPECT_NEAR(area, 60 * 60 - 20 * 20, 1e-6);
    // Other modes, and outlines of culled faces, draw the plain list.
    l.mode = 7;
    p = ReadShape(tk3dw::ComplexPolygon(l, {{0, 3}, {4, 7}}));
    EXPECT_EQ(Prims(Drawn(*p)).at(0).Mode, GL::QUADS);
}

TEST(VertexListDraw, ContoursTheTessellatorRefusesAreLeftOut) {
    // Entries 0 to 2 form a proper triangle, while the second contour carries 1e200 coordinates
    // that the tessellator rejects.
    WVertexList l = List(9, {{0, 0, 0}, {60, 0, 0}, {60, 60, 0}, {1e200, 0, 0}, {0, 1e200, 0}, {1, 1, 0}}, 2);
    auto p = ReadShape(tk3dw::ComplexPolygon(l, {{0, 2}, {3, 5}}));
    const TCompiledScene scene = CompileScene(Drawn(*p));
    EXPECT_EQ(Triangles(scene, true).size(), 1u);
    // The refused contour leaves no tessellation error waiting to be taken.
    EXPECT_TRUE(TakeTessellationErrors().empty());
}

TEST(VertexListDraw, HeightRangeHoldsZeroAndEveryEntry) {
    int32_t top = 0, bottom = 0;
    // The normal entry's 30 exceeds the positions' 12.6 and 4. Zero keeps the bottom at 0 even
    // though every entry lies above it.
    auto s = ReadShape(tk3dw::Linie(List(1, {{0, 0, 12.6}, {0, 0, 30, 0, 2}, {0, 0, 4}})));
    s->GetZRange(top, bottom);
    EXPECT_EQ(top, 30);  // normal entries count too
    EXPECT_EQ(bottom, 0);
    // All entries lie below zero, so zero stays the top and -7.5 ends up as -8.
    auto low = ReadShape(tk3dw::Linie(List(1, {{0, 0, -7.5}, {0, 0, -2}})));
    low->GetZRange(top, bottom);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, -8);
}

}  // namespace
}  // namespace tk3d
