// The boxes of a compiled scene and of its batches grow as TBox3::Add
// grows a box one point after the other, bit for bit: of equal zeros the
// first stays, a coordinate that is not a number is passed over unless it
// came first, infinities count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "obj3d/CompiledScene.h"
#include "obj3d/compile/PointBounds.h"

namespace tk3d {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

bool SameBits(const TBox3& a, const TBox3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The box of the points added one at a time.
TBox3 BoxOf(const std::vector<TDPoint>& points) {
    TBox3 box;
    for (const TDPoint& p : points) box.Add(p.X, p.Y, p.Z);
    return box;
}

// A batch's box: its vertices' lowest and highest coordinates in floats,
// taken in their order, then added to the box.
TBox3 BatchBoxOf(const std::vector<TSceneVertex>& vertices) {
    float lo[3] = {vertices[0].Pos[0], vertices[0].Pos[1], vertices[0].Pos[2]};
    float hi[3] = {lo[0], lo[1], lo[2]};
    for (const TSceneVertex& v : vertices)
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v.Pos[k]), hi[k] = std::max(hi[k], v.Pos[k]);
    TBox3 box;
    box.Add(lo[0], lo[1], lo[2]);
    box.Add(hi[0], hi[1], hi[2]);
    return box;
}

TEST(SceneBox, GrowsAsPointsAddedOneAtATime) {
    std::vector<TDPoint> many;
    for (int i = 0; i < 37; ++i) many.push_back({double((i * 17) % 23) - 11, double((i * 5) % 7), -0.5 * i});
    const std::vector<std::vector<TDPoint>> cases = {
        {{kNan, 1, 2}, {3, kNan, -1}, {-4, 5, kNan}},
        {{1, 2, 3}, {kNan, kNan, kNan}, {-1, 5, 0}},
        {{kInf, -kInf, 0}, {1, 2, 3}, {-kInf, kInf, kNan}},
        {{1e300, -1e300, 1e-300}},
        many,
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        GL gl;
        gl.Begin(GL::POINTS);
        for (const TDPoint& p : cases[c]) gl.Vertex(p);
        gl.End();
        const TCompiledScene s = CompileScene(gl.List());
        // Placed as the compiler places them: under the identity a
        // coordinate that is not a number makes all three so.
        std::vector<TDPoint> placed;
        for (const TDPoint& p : cases[c]) placed.push_back(TMatrix4::Identity().TransformPoint(p));
        EXPECT_TRUE(SameBits(s.Box, BoxOf(placed)));
        ASSERT_EQ(s.Points.size(), 1u);
        EXPECT_TRUE(SameBits(s.Points[0].Box, BatchBoxOf(s.Points[0].Vertices)));
    }
}

// Zeros of both signs do not come out of placing points (adding the
// matrix's last column makes them positive), so the bounds are asked
// themselves: packed or not, the first of equal zeros stays.
TEST(SceneBox, BoundsKeepTheFirstOfEqualZeros) {
    const std::vector<std::vector<TDPoint>> cases = {
        {{0, -0.0, 0}, {-0.0, 0, -0.0}},
        {{-0.0, 0, -0.0}, {0, -0.0, 0}, {kNan, 1, -0.0}},
        {{kNan, kNan, 0}, {-0.0, -0.0, -0.0}, {0, 0, 0}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        const std::vector<TDPoint>& points = cases[c];
        TBox3 box;
        box.Add(points[0].X, points[0].Y, points[0].Z);
        compile::GrowBounds(box, points.data() + 1, points.size() - 1);
        EXPECT_TRUE(SameBits(box, BoxOf(points)));
        std::vector<TSceneVertex> vertices;
        for (const TDPoint& p : points) vertices.push_back({{float(p.X), float(p.Y), float(p.Z)}, {1, 2, 3, 4}});
        compile::TVertexBounds bounds;
        bounds.Start(vertices[0]);
        bounds.Add(vertices.data(), vertices.size());
        float lo[3], hi[3];
        bounds.Get(lo, hi);
        TBox3 batch;
        batch.Add(lo[0], lo[1], lo[2]);
        batch.Add(hi[0], hi[1], hi[2]);
        EXPECT_TRUE(SameBits(batch, BatchBoxOf(vertices)));
    }
}

}  // namespace
}  // namespace tk3d
