// Triangles that meet (a band's quads side by side, a fan, terrain
// triangles) store a corner they share once in their batch, while every
// triangle is drawn with the very corners recorded, in the recorded order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "obj3d/CompiledScene.h"
#include "obj3d/GLTools.h"
#include "support/SceneCorners.h"

namespace tk3d {
namespace {

// A corner as recorded: X and Y are its place (Z is always 0), S its first texture coordinate (the
// second is always 0), and Red its red channel as a byte, with green and blue recorded as 0.
struct TCornerIn {
    float X, Y, S;
    uint8_t Red;
};

// One Begin/End pair: a QUADS primitive may hold several quads of four corners each.
struct TPrimitiveIn {
    uint32_t Mode;  // GL::TRIANGLES or GL::QUADS
    std::vector<TCornerIn> Corners;
};

// The corners GL draws of the primitives: quads as (a, b, c) and (a, c, d).
std::vector<TCornerIn> DrawnCorners(const std::vector<TPrimitiveIn>& primitives) {
    // Triangle primitives are copied whole, while each full quad becomes six corners. For example,
    // quad corners 0, 1, 2, 3 give 0, 1, 2, 0, 2, 3, and a tail of fewer than four quad corners is
    // dropped.
    std::vector<TCornerIn> out;
    for (const TPrimitiveIn& p : primitives) {
        if (p.Mode == GL::TRIANGLES) out.insert(out.end(), p.Corners.begin(), p.Corners.end());
        for (size_t i = 0; p.Mode == GL::QUADS && i + 3 < p.Corners.size(); i += 4)
            for (size_t k : {0, 1, 2, 0, 2, 3}) out.push_back(p.Corners[i + k]);
    }
    return out;
}

// Records the primitives and compiles them. When textured, it binds a 2x2 image with nearest
// filtering so the batch carries a texture, and `name` receives the texture's name.
TCompiledScene Compile(const std::vector<TPrimitiveIn>& primitives, bool textured) {
    GL gl;
    uint32_t name = 0;
    if (textured) {
        gl.Enable(GL::TEXTURE_2D);
        BitmapToTexture(gl, TGLImage{2, 2, std::vector<uint8_t>(12, 200)}, name);
        gl.TexParameteri(GL::TEXTURE_MIN_FILTER, GL::NEAREST);
    }
    for (const TPrimitiveIn& p : primitives) {
        gl.Begin(p.Mode);
        for (const TCornerIn& c : p.Corners) {
            // Colour and texture coordinate are set before each vertex, so every vertex takes its
            // own corner's values. Red / 255 is checked against the compiled byte colour Red
            // below.
            gl.Color(c.Red / 255.0, 0, 0);
            gl.TexCoord(c.S, 0);
            gl.Vertex(c.X, c.Y, 0);
        }
        gl.End();
    }
    return CompileScene(gl.List());
}

// A NaN never compares equal, so two NaNs count as the same coordinate here.
bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

TEST(SharedVertices, EqualCornersAreStoredOnceAndDrawnAsRecorded) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float nearOne = std::nextafter(1.0f, 2.0f);
    struct Case {
        std::string name;
        bool textured;
        std::vector<TPrimitiveIn> primitives;
        size_t stored;
    };
    // The stored counts are traced from the corners. Two triangles sharing an edge have 6 corners,
    // 2 of them repeats, so 4 are stored. The fan stores its centre plus 4 rim points, 5 in all.
    // Another colour or texture coordinate keeps a corner apart, giving 6. Corner nearOne differs
    // from 1 by one bit and stays apart, giving 4. The NaN corners fall into two colours, giving
    // 2.
    const Case cases[] = {
        {"triangles sharing an edge",
         false,
         {{GL::TRIANGLES, {{0, 0, 0, 9}, {1, 0, 0, 9}, {0, 1, 0, 9}, {0, 1, 0, 9}, {1, 0, 0, 9}, {1, 1, 0, 9}}}},
         4},
        {"quads side by side, each a primitive of its own",
         false,
         {{GL::QUADS, {{0, 0, 0, 9}, {1, 0, 0, 9}, {1, 1, 0, 9}, {0, 1, 0, 9}}},
          {GL::QUADS, {{1, 0, 0, 9}, {2, 0, 0, 9}, {2, 1, 0, 9}, {1, 1, 0, 9}}},
          {GL::QUADS, {{2, 0, 0, 9}, {3, 0, 0, 9}, {3, 1, 0, 9}, {2, 1, 0, 9}}}},
         8},
        {"a fan of separate triangles around a centre",
         false,
         {{GL::TRIANGLES, {{0, 0, 0, 9}, {1, 0, 0, 9}, {0, 1, 0, 9}}},
          {GL::TRIANGLES, {{0, 0, 0, 9}, {0, 1, 0, 9}, {-1, 0, 0, 9}}},
          {GL::TRIANGLES, {{0, 0, 0, 9}, {-1, 0, 0, 9}, {0, -1, 0, 9}}},
          {GL::TRIANGLES, {{0, 0, 0, 9}, {0, -1, 0, 9}, {1, 0, 0, 9}}}},
         5},
        {"same places in another colour",
         false,
         {{GL::TRIANGLES, {{0, 0, 0, 9}, {1, 0, 0, 9}, {0, 1, 0, 9}, {0, 0, 0, 8}, {1, 0, 0, 8}, {0, 1, 0, 8}}}},
         6},
        {"a place one bit apart",
         false,
         {{GL::TRIANGLES, {{0, 0, 0, 9}, {1, 0, 0, 9}, {0, 1, 0, 9}, {0, 0, 0, 9}, {nearOne, 0, 0, 9}, {0, 1, 0, 9}}}},
         4},
        {"textured, the same texture coordinates",
         true,
         {{GL::TRIANGLES, {{0, 0, 0.5f, 9}, {1, 0, 0, 9}, {0, 1, 0, 9}, {0, 1, 0, 9}, {1, 0, 0, 9}, {0, 0, 0.5f, 9}}}},
         3},
        {"textured, other texture coordinates at the same places",
         true,
         {{GL::TRIANGLES, {{0, 0, 0, 9}, {1, 0, 0, 9}, {0, 1, 0, 9}, {0, 0, 1, 9}, {1, 0, 1, 9}, {0, 1, 1, 9}}}},
         6},
        {"not-a-number corners",
         false,
         {{GL::TRIANGLES, {{nan, nan, 0, 9}, {nan, nan, 0, 8}, {nan, nan, 0, 9}, {nan, nan, 0, 8}, {nan, nan, 0, 8}, {nan, nan, 0, 9}}}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TCompiledScene s = Compile(c.primitives, c.textured);
        ASSERT_EQ(s.Triangles.size(), 1u);
        const TTriangleBatch& b = s.Triangles[0];
        // A textured batch is expected to name texture 0, and an untextured one -1.
        EXPECT_EQ(b.State.Texture, c.textured ? 0 : -1);
        EXPECT_EQ(b.Vertices.size(), c.stored);
        EXPECT_EQ(b.Tex.size(), c.textured ? c.stored : 0);
        const std::vector<TCornerIn> expected = DrawnCorners(c.primitives);
        // The stored vertices read back through the indices must give every drawn corner, in the
        // order DrawnCorners yields.
        const std::vector<TTriangleVertex> drawn = tk3dw::Corners(b);
        ASSERT_EQ(drawn.size(), expected.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            const TTriangleVertex& d = drawn[i];
            const TCornerIn& e = expected[i];
            // The matrix spreads a coordinate that is not a number to all three.
            const float z = std::isnan(e.X) ? e.X : 0;
            EXPECT_TRUE(Same(d.Pos[0], e.X) && Same(d.Pos[1], e.Y) && Same(d.Pos[2], z)) << "corner " << i;
            EXPECT_EQ(d.Color[0], e.Red) << "corner " << i;
            EXPECT_EQ(d.Tex[0], c.textured ? e.S : 0) << "corner " << i;
        }
        // Sizes holds one entry for each drawn triangle.
        EXPECT_EQ(b.Sizes.size(), expected.size() / 3);
    }
}

// The same quad is drawn unculled, culled, then unculled. The two unculled quads share one batch
// of 4 stored vertices and 12 corners. The culled quad gets its own batch of 4 vertices and 6
// corners.
TEST(SharedVertices, BatchesOfOtherStatesShareNothing) {
    // The same quad culled and not: each batch holds its own corners.
    GL gl;
    for (bool cull : {false, true, false}) {
        if (cull) gl.Enable(GL::CULL_FACE);
        gl.Begin(GL::QUADS);
        for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) gl.Vertex(x, y, 0);
        gl.End();
        // Culling is turned off after each quad, so only the middle quad is culled.
        gl.Disable(GL::CULL_FACE);
    }
    const TCompiledScene s = CompileScene(gl.List());
    ASSERT_EQ(s.Triangles.size(), 2u);
    for (const TTriangleBatch& b : s.Triangles) {
        EXPECT_EQ(b.Vertices.size(), 4u);
        // Each index must point inside its own batch's vertices, never into the other batch.
        for (uint32_t i : b.Indices) EXPECT_LT(i, b.Vertices.size());
    }
    EXPECT_EQ(s.Triangles[0].CornerCount(), 12u);
    EXPECT_EQ(s.Triangles[1].CornerCount(), 6u);
}

TEST(SharedVertices, OneCornerRepeatedWithoutEndStaysWithinBatchesAndBudget) {
    // A hostile file can draw the same corner (here not a number) hundreds
    // of thousands of times: stored once, its triangles still end each
    // batch at the indices a batch holds and count against the scene's
    // memory, so a small limit cuts them.
    GL gl;
    // There are 150000 triangles, which is 450000 corners, and all of them sit at the same NaN
    // place.
    for (int i = 0; i < 150000; ++i) {
        gl.Begin(GL::TRIANGLES);
        for (int k = 0; k < 3; ++k) gl.Vertex(std::nan(""), 0, 0);
        gl.End();
    }
    const TCompiledScene whole = CompileScene(gl.List());
    EXPECT_EQ(whole.TriangleCount(), 150000);
    // More than one batch shows that batches are split by the corners drawn, not by the single
    // stored vertex.
    ASSERT_GT(whole.Triangles.size(), 1u);
    for (const TTriangleBatch& b : whole.Triangles) {
        EXPECT_EQ(b.Vertices.size(), 1u);
        // A batch may hold at most kFaceBatchVertices triangles, which is three times as many
        // corners.
        EXPECT_LE(b.CornerCount(), 3 * kFaceBatchVertices);
        for (uint32_t i : b.Indices) ASSERT_EQ(i, 0u);
    }
    constexpr size_t kLimit = 100000;
    TSceneCompiler limited(kLimit);
    limited.Add(gl.List());
    const TCompiledScene cut = limited.Finish();
    EXPECT_TRUE(cut.Truncated);
    EXPECT_LT(cut.TriangleCount(), whole.TriangleCount());
    // The cut scene must keep its vertex memory within the limit it was given.
    EXPECT_LE(cut.VertexBytes(), int64_t(kLimit));
}

}  // namespace
}  // namespace tk3d
