// Faces drawn as outlines or points become segments and points at compile
// time, as GL would draw them: only the edges GL shows, only the sides that
// culling leaves, each with a corner of its face so that the side seen can
// be told when drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "obj3d/CompiledScene.h"
#include "obj3d/LineTables.h"
#include "obj3d/LineStrips.h"
#include "support/ExpandedScene.h"

namespace tk3d {
namespace {

using TXY = std::vector<std::pair<double, double>>;

void Primitive(GL& gl, uint32_t mode, const TXY& xy) {
    gl.Begin(mode);
    for (const auto& [x, y] : xy) gl.Vertex(x, y, 0);
    gl.End();
}

// A quad whose front faces +Z.
const TXY kQuad = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};

std::string SideName(uint32_t side) {
    return side == GL::FRONT ? "front" : side == GL::BACK ? "back" : side == GL::FRONT_AND_BACK ? "both" : "?";
}

// The scene in a few words: each batch with its state and what it holds,
// and whether the face corners are there exactly where they must be.
std::string Summary(const TCompiledScene& s) {
    std::string out;
    for (const TTriangleBatch& b : s.Triangles) {
        out += "fill";
        if (b.State.CullEnabled) out += " cull " + SideName(b.State.CullFace);
        out += " x" + std::to_string(b.CornerCount() / 3) + "; ";
    }
    for (const TLineBatch& b : s.Lines)
        out += "lines " + SideName(b.Sides) + " w" + std::to_string(int(b.Width)) + " x" +
               std::to_string(b.SegmentCount()) + "; ";
    for (const TPointBatch& b : s.Points) {
        const size_t faces = b.Sides == GL::FRONT_AND_BACK ? 0 : 2 * b.Vertices.size();
        out += "points " + SideName(b.Sides) + " s" + std::to_string(int(b.Size)) + " x" +
               std::to_string(b.Vertices.size()) + (b.Faces.size() == faces ? "; " : " (faces wrong); ");
    }
    return out;
}

TEST(OutlinedFaces, EachSideIsFilledOutlinedOrPointedAsCullingLeavesIt) {
    struct Case {
        uint32_t front, back;
        uint32_t cull;  // 0: culling off
        const char* scene;
    };
    const Case cases[] = {
        {GL::FILL, GL::FILL, 0, "fill x2; "},
        {GL::FILL, GL::FILL, GL::BACK, "fill cull back x2; "},
        {GL::FILL, GL::LINE, 0, "fill cull back x2; lines back w3 x4; "},
        {GL::LINE, GL::FILL, 0, "fill cull front x2; lines front w3 x4; "},
        {GL::LINE, GL::LINE, 0, "lines both w3 x4; "},
        {GL::LINE, GL::LINE, GL::BACK, "lines front w3 x4; "},
        {GL::LINE, GL::FILL, GL::BACK, "lines front w3 x4; "},
        {GL::FILL, GL::LINE, GL::FRONT, "lines back w3 x4; "},
        {GL::POINT, GL::POINT, 0, "points both s5 x4; "},
        {GL::FILL, GL::POINT, 0, "fill cull back x2; points back s5 x4; "},
        {GL::LINE, GL::POINT, 0, "lines front w3 x4; points back s5 x4; "},
        {GL::FILL, GL::LINE, GL::FRONT_AND_BACK, ""},
    };
    for (const Case& c : cases) {
        GL gl;
        gl.LineWidth(3);
        gl.PointSize(5);
        gl.PolygonMode(GL::FRONT, c.front);
        gl.PolygonMode(GL::BACK, c.back);
        if (c.cull) {
            gl.CullFace(c.cull);
            gl.Enable(GL::CULL_FACE);
        }
        Primitive(gl, GL::QUADS, kQuad);
        EXPECT_EQ(Summary(CompileScene(gl.List())), c.scene)
            << "front " << c.front << " back " << c.back << " cull " << c.cull;
    }
}

TEST(OutlinedFaces, OutlinesOfFacesSeenFromBothSidesJoinTheLinesOfTheirWidth) {
    GL gl;
    gl.LineWidth(2);
    Primitive(gl, GL::LINES, {{0, 5}, {1, 5}});
    gl.PolygonMode(GL::FRONT_AND_BACK, GL::LINE);
    Primitive(gl, GL::QUADS, kQuad);
    gl.PolygonMode(GL::FRONT, GL::FILL);
    Primitive(gl, GL::QUADS, kQuad);
    EXPECT_EQ(Summary(CompileScene(gl.List())), "fill cull back x2; lines both w2 x5; lines back w2 x4; ");
}

// A pentagon, a quad strip of two quads and the rest, every face turning
// counter-clockwise seen from +Z; vertices apart so that edges can be told
// by their ends.
struct TPrimitiveCase {
    uint32_t mode;
    TXY xy;
    size_t edges;  // what GL draws of its faces in line mode
};
const TPrimitiveCase kPrimitives[] = {
    {GL::TRIANGLES, {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {3, 0}, {2, 1}}, 6},
    {GL::TRIANGLE_STRIP, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}, 9},
    {GL::TRIANGLE_FAN, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}}, 9},
    {GL::QUADS, {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {5, 0}, {6, 0}, {6, 1}, {5, 1}}, 8},
    {GL::QUAD_STRIP, {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {2, 1}, {2, 0}}, 8},
    {GL::POLYGON, {{2, 0}, {0.6, 1.9}, {-1.6, 1.2}, {-1.6, -1.2}, {0.6, -1.9}}, 5},
};

// Which vertex of the case a position is.
int VertexAt(const TXY& xy, const float* p) {
    for (size_t i = 0; i < xy.size(); ++i)
        if (std::abs(xy[i].first - p[0]) < 1e-5 && std::abs(xy[i].second - p[1]) < 1e-5) return int(i);
    return -1;
}

// Strips and fans show every edge of every triangle, an edge two triangles
// share once for each; quads and polygons show only their outer edges, not
// the diagonals that split them. Points are drawn as GL draws them: a
// vertex once for each triangle in which it starts an edge GL shows, so a
// strip's inner vertex is drawn for each of its triangles.
TEST(OutlinedFaces, OnlyTheEdgesGLShowsAreDrawn) {
    for (const TPrimitiveCase& c : kPrimitives) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        GL lines;
        lines.PolygonMode(GL::FRONT_AND_BACK, GL::LINE);
        Primitive(lines, c.mode, c.xy);
        const TCompiledScene s = CompileScene(lines.List());
        EXPECT_TRUE(s.Triangles.empty());
        ASSERT_EQ(s.Lines.size(), 1u);
        EXPECT_EQ(s.LineCount(), int64_t(c.edges));

        GL points;
        points.PolygonMode(GL::FRONT_AND_BACK, GL::POINT);
        Primitive(points, c.mode, c.xy);
        EXPECT_EQ(CompileScene(points.List()).PointCount(), int64_t(c.edges));
    }
    // The outline of a polygon and of quads runs around them, once.
    for (const TPrimitiveCase& c : {kPrimitives[3], kPrimitives[5]}) {
        GL gl;
        gl.PolygonMode(GL::FRONT_AND_BACK, GL::LINE);
        Primitive(gl, c.mode, c.xy);
        const TCompiledScene s = CompileScene(gl.List());
        std::set<std::pair<int, int>> edges, outline;
        const size_t corners = c.mode == GL::QUADS ? 4 : c.xy.size();
        for (size_t i = 0; i < c.xy.size(); ++i)
            outline.insert({int(i), int(i / corners * corners + (i + 1) % corners)});
        const std::vector<TSceneVertex> v = SegmentsOf(s.Lines.at(0)).Vertices;
        for (size_t i = 0; i + 1 < v.size(); i += 2) edges.insert({VertexAt(c.xy, v[i].Pos), VertexAt(c.xy, v[i + 1].Pos)});
        EXPECT_EQ(edges, outline) << "mode " << c.mode;
    }
}

// Which way a, b, c turn seen from +Z.
double Turn(const float* a, const float* b, const float* c) {
    return double(b[0] - a[0]) * (c[1] - a[1]) - double(b[1] - a[1]) * (c[0] - a[0]);
}

// The corners that segments and points carry wind with them as their face
// does, whichever side is drawn and however the matrix turns the face.
TEST(OutlinedFaces, FaceCornersWindAsTheirFaces) {
    for (const TPrimitiveCase& c : kPrimitives)
        for (const bool mirrored : {false, true})
            for (const uint32_t side : {GL::FRONT, GL::BACK}) {
                SCOPED_TRACE("mode " + std::to_string(c.mode) + (mirrored ? " mirrored" : "") + " side " +
                             SideName(side));
                GL gl;
                if (mirrored) gl.Scaled(-1, 1, 1);
                gl.PolygonMode(side, GL::LINE);
                Primitive(gl, c.mode, c.xy);
                gl.PolygonMode(side, GL::POINT);
                Primitive(gl, c.mode, c.xy);
                const TCompiledScene s = CompileScene(gl.List());
                ASSERT_EQ(s.Lines.size(), 1u);
                ASSERT_EQ(s.Points.size(), 1u);
                const TLineSegments l = SegmentsOf(s.Lines[0]);
                const TPointBatch& p = s.Points[0];
                EXPECT_EQ(s.Lines[0].Sides, side);
                EXPECT_EQ(p.Sides, side);
                const double sense = mirrored ? -1 : 1;
                ASSERT_EQ(l.Faces.size() * 2, l.Vertices.size());
                for (size_t i = 0; i < l.Faces.size(); ++i)
                    EXPECT_GT(sense * Turn(l.Vertices[2 * i].Pos, l.Vertices[2 * i + 1].Pos, l.Faces[i].Pos), 0)
                        << "segment " << i;
                ASSERT_EQ(p.Faces.size(), p.Vertices.size() * 2);
                for (size_t i = 0; i < p.Vertices.size(); ++i)
                    EXPECT_GT(sense * Turn(p.Vertices[i].Pos, p.Faces[2 * i].Pos, p.Faces[2 * i + 1].Pos), 0)
                        << "point " << i;
            }
}

// A recurring list with outlined faces: its shape holds the outline in its
// own coordinates, with the corners, and placed it gives the flat scene.
TEST(OutlinedFaces, ShapesCarryTheirOutlinesAndCorners) {
    GL tile;
    tile.PolygonMode(GL::FRONT, GL::LINE);
    Primitive(tile, GL::QUADS, kQuad);
    const auto list = std::make_shared<const TGLList>(tile.TakeList());
    GL gl;
    for (int i = 0; i < 3; ++i) {
        gl.PushMatrix();
        gl.Translated(10 * i, 0, 0);
        gl.Rotated(30 * i, 0, 0, 1);
        gl.CallList(list);
        gl.PopMatrix();
    }
    TSceneCompiler flatCompiler, instancedCompiler(kMaxSceneBytes, TInstancing::Shapes);
    flatCompiler.Add(gl.List());
    instancedCompiler.Add(gl.List());
    const TCompiledScene flat = flatCompiler.Finish();
    const TCompiledScene instanced = instancedCompiler.Finish();
    ASSERT_EQ(instanced.Shapes.size(), 1u);
    EXPECT_EQ(Summary({{}, instanced.Shapes[0].Lines, {}, {}, {}, {}, {}, false}), "lines front w1 x4; ");
    EXPECT_EQ(instanced.Shapes[0].Triangles.size(), 1u);  // the back, filled

    const TCompiledScene expanded = tk3dw::ExpandInstances(instanced);
    ASSERT_EQ(Summary(expanded), Summary(flat));
    const TLineSegments a = SegmentsOf(expanded.Lines.at(0)), b = SegmentsOf(flat.Lines.at(0));
    ASSERT_EQ(a.Faces.size(), b.Faces.size());
    for (size_t i = 0; i < a.Faces.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(a.Faces[i].Pos[k], b.Faces[i].Pos[k], 1e-4) << "segment " << i;
            EXPECT_NEAR(a.Vertices[2 * i].Pos[k], b.Vertices[2 * i].Pos[k], 1e-4) << "segment " << i;
        }
}

TEST(OutlinedFaces, OutlinesCountAgainstTheSceneBudget) {
    // A quad filled in front with its back outlined: 90 bytes of triangles
    // and four segments in two strips of 16-byte vertices: each two
    // segments, the corner of the last one's face and a break.
    const auto compile = [](int quads, size_t budget) {
        GL gl;
        gl.PolygonMode(GL::BACK, GL::LINE);
        for (int i = 0; i < quads; ++i) {
            gl.PushMatrix();
            gl.Translated(3 * i, 0, 0);
            Primitive(gl, GL::QUADS, kQuad);
            gl.PopMatrix();
        }
        TSceneCompiler compiler(budget);
        compiler.Add(gl.List());
        return compiler.Finish();
    };
    constexpr size_t kPerQuad = 90 + 2 * 5 * 16;
    const TCompiledScene cut = compile(100, 10 * kPerQuad);
    EXPECT_TRUE(cut.Truncated);
    EXPECT_EQ(cut.TriangleCount(), 20);
    EXPECT_EQ(cut.LineCount(), 40);
    const TCompiledScene whole = compile(100, 100 * kPerQuad + 1);
    EXPECT_FALSE(whole.Truncated);
    EXPECT_EQ(whole.LineCount(), 400);
    // The size classes are not uploaded, the six indices a quad takes are
    // uploaded in 16 bits, and so are the index pairs of the four segments;
    // the quad's four vertices, all of one colour, go up as positions alone
    // (12 bytes); the outlines' ten vertices go up as 16-bit entries of a
    // table (a padding entry first, the last break left out) that holds the
    // 400 distinct corners, two rows of a texture of 16 bytes a texel.
    constexpr int64_t kTable = 2 * kLineTableWidth * 16;
    EXPECT_EQ(whole.VertexBytes(),
              int64_t(100 * (kPerQuad - 2 - 6 * 2 - 2 * 5 * 16 + 4 * 2 * 2 + 10 * 2 - 4 * 4)) + kTable);
}

}  // namespace
}  // namespace tk3d
