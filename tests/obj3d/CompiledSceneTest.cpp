// The compiled scene must execute a recording as OpenGL would: primitives
// into triangles and segments, matrices and attributes, nested lists.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "obj3d/CompiledScene.h"
#include "obj3d/GLTools.h"
#include "support/SceneCorners.h"

namespace tk3d {
namespace {

// Vertex i sits at x = i and y alternating 0 and 1, so what a mode yields depends only on the mode
// and the vertex count, not on the shape.
void Square(GL& gl, uint32_t mode, int n) {
    gl.Begin(mode);
    for (int i = 0; i < n; ++i) gl.Vertex(i, i % 2, 0);
    gl.End();
}

TEST(CompiledScene, SizeClassesOrderElementsOfAnyExtent) {
    // Hostile coordinates reach the compiler: an infinite or not-a-number
    // extent must still get a class, and classes must grow with size.
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(SizeClassOf(0), 0);
    EXPECT_EQ(SizeClassOf(-1), 0);
    EXPECT_EQ(SizeClassOf(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(SizeClassOf(inf), 255);
    EXPECT_EQ(SizeClassOf(std::numeric_limits<float>::max()), 255);
    const float sizes[] = {std::numeric_limits<float>::denorm_min(), 1e-3f, 0.5f, 1, 3, 1000, 1e30f, inf};
    for (size_t i = 1; i < std::size(sizes); ++i) {
        // Every positive extent, down to the smallest subnormal, gets a class of at least 1, so
        // class 0 is left for zero, negative and not-a-number extents.
        EXPECT_GE(SizeClassOf(sizes[i - 1]), 1) << sizes[i - 1];
        EXPECT_LT(SizeClassOf(sizes[i - 1]), SizeClassOf(sizes[i])) << sizes[i - 1] << " < " << sizes[i];
    }
}

TEST(CompiledScene, SizeClassIsTheBinaryExponentAtEveryBoundary) {
    // The class is the exponent of 2 plus 128: both sides of a power of two,
    // the ends of the normal range and the subnormals below it.
    const struct {
        float extent;
        int sizeClass;
    } cases[] = {
        {1.0f, 128},
        {std::nextafter(1.0f, 0.0f), 127},
        {2.0f, 129},
        {std::nextafter(2.0f, 0.0f), 128},
        {0.75f, 127},
        {1500.0f, 138},
        {std::ldexp(1.0f, 126), 254},
        {std::numeric_limits<float>::min(), 2},
        {std::nextafter(std::numeric_limits<float>::min(), 0.0f), 1},
        {std::numeric_limits<float>::denorm_min(), 1},
    };
    // Worked: 1500 lies between 2^10 = 1024 and 2048, so 10 + 128 = 138. 0.75 lies between 2^-1
    // and 1, giving 127. 2^126 gives 254. The smallest normal float, 2^-126, gives 2. Every
    // subnormal below it clamps to 1, just under that.
    for (const auto& c : cases) EXPECT_EQ(SizeClassOf(c.extent), c.sizeClass) << c.extent;
}

TEST(CompiledScene, EveryModeYieldsTheCountsGLDraws) {
    struct Case {
        uint32_t mode;
        int vertices;
        int64_t triangles, lines, points;
    };
    // Leftover vertices are dropped, as GL drops them. LINES with 5 vertices makes 2 segments. A
    // loop of 4 makes 4, its closing edge included. TRIANGLES with 7 makes 2. Strips, fans and
    // polygons make n - 2 triangles. QUADS with 9 makes 2 quads, so 4 triangles. QUAD_STRIP with 7
    // makes (7 - 2) / 2 = 2 quads. Loops, strips and polygons below their minimum make nothing.
    const Case cases[] = {
        {GL::POINTS, 3, 0, 0, 3},       {GL::LINES, 5, 0, 2, 0},          {GL::LINE_LOOP, 4, 0, 4, 0},
        {GL::LINE_LOOP, 1, 0, 0, 0},    {GL::LINE_STRIP, 4, 0, 3, 0},     {GL::LINE_STRIP, 1, 0, 0, 0},
        {GL::TRIANGLES, 7, 2, 0, 0},    {GL::TRIANGLE_STRIP, 6, 4, 0, 0}, {GL::TRIANGLE_STRIP, 2, 0, 0, 0},
        {GL::TRIANGLE_FAN, 5, 3, 0, 0}, {GL::QUADS, 9, 4, 0, 0},          {GL::QUAD_STRIP, 7, 4, 0, 0},
        {GL::QUAD_STRIP, 3, 0, 0, 0},   {GL::POLYGON, 6, 4, 0, 0},        {GL::POLYGON, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case keeps one case's state out of the next.
        GL gl;
        Square(gl, c.mode, c.vertices);
        const TCompiledScene s = CompileScene(gl.List());
        EXPECT_EQ(s.TriangleCount(), c.triangles) << "mode " << c.mode << " n " << c.vertices;
        EXPECT_EQ(s.LineCount(), c.lines) << "mode " << c.mode << " n " << c.vertices;
        EXPECT_EQ(s.PointCount(), c.points) << "mode " << c.mode << " n " << c.vertices;
    }
}

// The coarse draw leaves out small faces whole: both triangles of a quad
// and all of a polygon take the class of the box of all its corners, and
// all triangles of a list of triangles (a terrain's surface) the class of
// the whole list, while the triangles of strips and fans are faces of their
// own.
TEST(CompiledScene, TrianglesTakeTheSizeClassOfTheirFace) {
    struct Case {
        uint32_t mode;
        std::vector<std::pair<double, double>> xy;
        std::vector<int> classes;  // per triangle; extent 1 is class 128
    };
    // Worked: the first quad's box is 1 by 7, class 130, and the second's is 1 by 1, class 128. In
    // the strip, the quad from x = 1 to 5 is 4 wide, class 130. The fan's second triangle reaches
    // y = 4, class 130. The strip's second triangle is 3 wide, class 129. The triangle list's box
    // is 2 by 2, class 129, because the stray seventh vertex at (9, 9) is not part of any
    // triangle.
    const Case cases[] = {
        {GL::QUADS, {{0, 0}, {1, 0}, {1, 1}, {0, 7}, {10, 0}, {11, 0}, {11, 1}, {10, 1}}, {130, 130, 128, 128}},
        {GL::QUAD_STRIP, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {5, 0}, {5, 1}}, {128, 128, 130, 130}},
        {GL::TRIANGLE_FAN, {{0, 0}, {1, 0}, {1, 1}, {0, 4}}, {128, 130}},
        {GL::POLYGON, {{0, 0}, {1, 0}, {1, 1}, {0, 4}}, {130, 130}},
        {GL::TRIANGLE_STRIP, {{0, 0}, {1, 0}, {0, 1}, {3, 1}}, {128, 129}},
        {GL::TRIANGLES, {{0, 0}, {1, 0}, {0, 1}, {0, 0}, {2, 0}, {0, 2}, {9, 9}}, {129, 129}},
        {GL::TRIANGLES, {{0, 0}, {1, 0}, {0, 1}}, {128}},
    };
    for (const Case& c : cases) {
        GL gl;
        gl.Begin(c.mode);
        for (const auto& [x, y] : c.xy) gl.Vertex(x, y, 0);
        gl.End();
        const TCompiledScene s = CompileScene(gl.List());
        // Nothing changes state between vertices, so all triangles land in one batch.
        ASSERT_EQ(s.Triangles.size(), 1u);
        EXPECT_EQ(std::vector<int>(s.Triangles[0].Sizes.begin(), s.Triangles[0].Sizes.end()), c.classes)
            << "mode " << c.mode;
    }
}

TEST(CompiledScene, StripsKeepTheWindingOfTheirFirstTriangle) {
    GL gl;
    gl.Begin(GL::TRIANGLE_STRIP);
    gl.Vertex(0, 0, 0);
    gl.Vertex(1, 0, 0);
    gl.Vertex(0, 1, 0);
    gl.Vertex(1, 1, 0);
    gl.End();
    const TCompiledScene s = CompileScene(gl.List());
    const auto v = tk3dw::Corners(s.Triangles.at(0));
    ASSERT_EQ(v.size(), 6u);
    // As recorded, the second strip triangle (1,0), (0,1), (1,1) turns clockwise with a cross
    // product of -1. It passes only because the compiler reorders every other triangle of a strip.
    for (size_t t = 0; t < 2; ++t) {
        const float* a = v[t * 3].Pos;
        const float* b = v[t * 3 + 1].Pos;
        const float* c = v[t * 3 + 2].Pos;
        const float cross = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        EXPECT_GT(cross, 0) << "triangle " << t;
    }
}

TEST(CompiledScene, MatricesPlaceVerticesInWorldSpace) {
    GL gl;
    gl.PushMatrix();
    gl.Translated(100, 200, 0);
    gl.Rotated(90, 0, 0, 1);
    gl.Begin(GL::TRIANGLES);
    gl.Vertex(10, 0, 5);
    gl.Vertex(10, 1, 5);
    gl.Vertex(11, 0, 5);
    gl.End();
    gl.PopMatrix();
    gl.Begin(GL::POINTS);
    gl.Vertex(1, 2, 3);
    gl.End();
    const TCompiledScene s = CompileScene(gl.List());
    const TTriangleVertex v = s.Triangles.at(0).Corner(0);
    // Worked: the rotation takes (10, 0, 5) to (0, 10, 5), and the translation then gives (100,
    // 210, 5). The corner (11, 0) ends at (100, 211), the box's top Y. The point lies outside the
    // pushed matrix, so it stays at (1, 2, 3) and sets the box's lowest X.
    EXPECT_NEAR(v.Pos[0], 100, 1e-4);
    EXPECT_NEAR(v.Pos[1], 210, 1e-4);
    EXPECT_NEAR(v.Pos[2], 5, 1e-4);
    const TSceneVertex& p = s.Points.at(0).Vertices.at(0);
    EXPECT_EQ(p.Pos[0], 1);
    EXPECT_EQ(p.Pos[1], 2);
    EXPECT_EQ(s.Box.Min.X, 1);
    EXPECT_EQ(s.Box.Max.Y, 211);
    EXPECT_EQ(s.Box.Max.Z, 5);
}

TEST(CompiledScene, AttributesComeBackAfterPopAndColoursFollowVertices) {
    GL gl;
    SetGLColor(gl, 0x0000FF);
    gl.PushAttrib(GL::CURRENT_BIT | GL::POLYGON_BIT);
    SetGLColor(gl, 0x00FF00);
    gl.PolygonMode(GL::FRONT, GL::LINE);
    gl.Enable(GL::CULL_FACE);
    gl.Begin(GL::TRIANGLES);
    gl.Vertex(0, 0, 0);
    gl.Vertex(1, 0, 0);
    gl.Vertex(0, 1, 0);
    gl.End();
    gl.PopAttrib();
    gl.Begin(GL::TRIANGLES);
    gl.Vertex(0, 0, 0);
    gl.Vertex(1, 0, 0);
    gl.Vertex(0, 1, 0);
    gl.End();
    const TCompiledScene s = CompileScene(gl.List());
    // The outlined front of the first, its back culled; the second filled.
    ASSERT_EQ(s.Lines.size(), 1u);
    // Only the front side was switched to outlines, and the culled back draws nothing, so the
    // first triangle becomes one line batch drawn in green.
    EXPECT_EQ(s.Lines[0].Sides, GL::FRONT);
    EXPECT_EQ(s.Lines[0].Width, 1.0f);
    EXPECT_EQ(s.Lines[0].Vertices.at(0).Color[1], 255);
    ASSERT_EQ(s.Triangles.size(), 1u);
    EXPECT_FALSE(s.Triangles[0].State.CullEnabled);
    // After the pop, culling and fill come back, and so does blue. Going by these assertions,
    // SetGLColor puts 0x0000FF into the first colour channel.
    EXPECT_EQ(s.Triangles[0].Corner(0).Color[0], 255);
    EXPECT_EQ(s.Triangles[0].Corner(0).Color[1], 0);
}

TEST(CompiledScene, EachVertexTakesTheColourSetJustBeforeIt) {
    // Vertices are compiled a run at a time: a colour between two of them
    // ends the run, and vertices outside Begin/End are dropped.
    GL gl;
    gl.Vertex(50, 50, 50);
    gl.Begin(GL::TRIANGLES);
    const uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (int i = 0; i < 3; ++i) {
        SetGLColor(gl, colours[i]);
        gl.Vertex(i == 1, i == 2, 0);
    }
    gl.End();
    gl.Vertex(60, 60, 60);
    const TCompiledScene s = CompileScene(gl.List());
    ASSERT_EQ(s.Triangles.size(), 1u);
    for (int i = 0; i < 3; ++i) {
        const TTriangleVertex v = s.Triangles[0].Corner(size_t(i));
        EXPECT_EQ(v.Pos[0], float(i == 1));
        EXPECT_EQ(v.Color[0], i == 0 ? 255 : 0) << i;
        EXPECT_EQ(v.Color[1], i == 1 ? 255 : 0) << i;
        EXPECT_EQ(v.Color[2], i == 2 ? 255 : 0) << i;
    }
    // The stray vertices at 50 and 60 would push the box far past 1 if they were kept.
    EXPECT_EQ(s.Box.Max.X, 1);
}

TEST(CompiledScene, SameStateMergesIntoOneBatchPerLineWidth) {
    GL gl;
    for (double w : {1.0, 2.0, 1.0}) {
        gl.LineWidth(w);
        Square(gl, GL::LINES, 2);
        gl.Translated(0, 0, 1);
    }
    const TCompiledScene s = CompileScene(gl.List());
    // The translation between the two width-1 segments does not split them, since matrices are
    // applied when compiling. Only the width separates the batches: two segments at width 1 and
    // one at width 2.
    ASSERT_EQ(s.Lines.size(), 2u);
    EXPECT_EQ(s.Lines[0].Width, 1.0f);
    EXPECT_EQ(s.Lines[0].SegmentCount(), 2);
    EXPECT_EQ(s.Lines[1].Width, 2.0f);
}

TEST(CompiledScene, CallsGLRejectsAreIgnored) {
    GL gl;
    gl.Begin(GL::LINES);
    gl.LineWidth(5);  // not allowed inside Begin/End
    gl.Translated(9, 9, 9);
    gl.Vertex(0, 0, 0);
    gl.Vertex(1, 0, 0);
    gl.End();
    gl.PopMatrix();  // underflow
    gl.PopAttrib();
    gl.Begin(42);  // no such mode
    gl.Vertex(7, 7, 7);
    gl.End();
    const TCompiledScene s = CompileScene(gl.List());
    // Width and matrix changes inside Begin/End are rejected, so the line keeps width 1 and its
    // second vertex keeps x = 1. The primitive of unknown mode 42 adds no point.
    ASSERT_EQ(s.Lines.size(), 1u);
    EXPECT_EQ(s.Lines[0].Width, 1.0f);
    EXPECT_EQ(s.Lines[0].Vertices[1].Pos[0], 1.0f);
    EXPECT_EQ(s.PointCount(), 0);
}

TEST(CompiledScene, DeepPushesStopAtTheStackLimit) {
    GL gl;
    for (int i = 0; i < 100; ++i) {
        gl.PushMatrix();
        gl.Translated(1, 0, 0);
    }
    for (int i = 0; i < 100; ++i) gl.PopMatrix();
    Square(gl, GL::POINTS, 1);
    // 31 pushes succeed; the pops then return to the identity.
    EXPECT_EQ(CompileScene(gl.List()).Points.at(0).Vertices.at(0).Pos[0], 0.0f);
}

TEST(CompiledScene, NestedListsRunWithTheCallersMatrixUpToTheNestingLimit) {
    GL glyph;
    Square(glyph, GL::LINES, 2);
    auto inner = std::make_shared<const TGLList>(glyph.TakeList());
    GL gl;
    gl.Translated(50, 0, 0);
    gl.CallList(inner);
    gl.Translated(0, 0, 1);
    gl.CallList(inner);
    const TCompiledScene s = CompileScene(gl.List());
    EXPECT_EQ(s.LineCount(), 2);
    // Each call runs the glyph with the matrix current at that call, so the first copy starts at x
    // = 50.
    EXPECT_EQ(s.Lines[0].Vertices[0].Pos[0], 50.0f);

    // A chain deeper than GL's nesting limit draws only the first 64 levels.
    auto level = inner;
    for (int i = 0; i < 100; ++i) {
        GL wrap;
        wrap.CallList(level);
        Square(wrap, GL::POINTS, 1);
        level = std::make_shared<const TGLList>(wrap.TakeList());
    }
    const TCompiledScene deep = CompileScene(*level);
    // The outermost list and 64 nested calls each add one point, 65 in all. The glyph at the
    // bottom of the 100-level chain is never reached, so no lines.
    EXPECT_EQ(deep.PointCount(), 65);
    EXPECT_EQ(deep.LineCount(), 0);
}

TEST(CompiledScene, TexturedQuadsUseTheBoundCompleteTexture) {
    // Twelve bytes hold a 2 by 2 image at three bytes a pixel.
    TGLImage image{2, 2, std::vector<uint8_t>(12, 200)};
    GL gl;
    uint32_t name = 0;
    gl.Enable(GL::TEXTURE_2D);
    BitmapToTexture(gl, image, name);
    // The default minifying filter needs mipmaps: the texture is incomplete.
    Square(gl, GL::QUADS, 4);
    gl.TexParameteri(GL::TEXTURE_MIN_FILTER, GL::NEAREST);
    gl.TexCoord(0, 1);
    Square(gl, GL::QUADS, 4);
    gl.Disable(GL::TEXTURE_2D);
    gl.DeleteTexture(name);
    Square(gl, GL::QUADS, 4);
    const TCompiledScene s = CompileScene(gl.List());
    ASSERT_EQ(s.Textures.size(), 1u);
    EXPECT_EQ(s.Textures[0].Image->Width, 2);
    // The first quad, drawn while the texture is incomplete, and the last, drawn after it is
    // disabled and deleted, share one untextured batch: 2 quads × 2 triangles × 3 corners = 12.
    // The middle quad uses texture 0 with the coordinate set before it.
    ASSERT_EQ(s.Triangles.size(), 2u);
    EXPECT_EQ(s.Triangles[0].State.Texture, -1);
    EXPECT_EQ(s.Triangles[0].CornerCount(), 12u);  // first and last quad
    EXPECT_EQ(s.Triangles[1].State.Texture, 0);
    EXPECT_EQ(s.Triangles[1].Corner(0).Tex[1], 1.0f);
}

TEST(CompiledScene, TextsTakeWorldAnchorColourAndRaiseDirection) {
    GL gl;
    gl.Translated(10, 0, 0);
    gl.Rotated(90, 1, 0, 0);  // Z turns into -Y
    SetGLColor(gl, 0x0000FF);
    TLogFontW font;
    font.lfHeight = -12;
    gl.RasterText(MakeFPoint(1, 2, 3), font, "A", 0.5);
    const TCompiledScene s = CompileScene(gl.List());
    ASSERT_EQ(s.TextCount(), 1);
    const TSceneText& t = s.Texts[0];
    // Worked: turning 90° about X takes (1, 2, 3) to (1, -3, 2), and the translation adds 10 to X.
    // The 0.5 raise along local Z arrives as Up.Y of -0.5.
    EXPECT_NEAR(t.Anchor.X, 11, 1e-9);
    EXPECT_NEAR(t.Anchor.Y, -3, 1e-9);
    EXPECT_NEAR(t.Anchor.Z, 2, 1e-9);
    EXPECT_NEAR(t.Up.Y, -0.5, 1e-9);
    EXPECT_EQ(t.Color[0], 255);
    EXPECT_EQ(t.Font.lfHeight, -12);
    // The text's anchor counts toward the scene's box even though no triangles, lines or points
    // were recorded.
    EXPECT_FALSE(s.Box.IsEmpty());
}

}  // namespace
}  // namespace tk3d
