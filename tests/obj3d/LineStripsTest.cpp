// Lines are kept as strips: a polyline stores each vertex once, a break
// ends it, vertices that cannot be drawn end it early, and a thin polyline
// drawn again in its batch is left out. Read back, the segments are those
// GL draws.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "TrackLayout.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/CompiledScene.h"
#include "obj3d/DocumentScene.h"
#include "obj3d/GLTools.h"
#include "obj3d/LineStrips.h"

namespace tk3d {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMark = std::numeric_limits<float>::max();

struct TPoint3 {
    double X, Y, Z;
};

// The segments of the batch as "x,y>x,y" in their order.
std::string SegmentText(const TLineBatch& b) {
    const TLineSegments s = SegmentsOf(b);
    std::string out;
    for (size_t i = 0; i + 1 < s.Vertices.size(); i += 2) {
        const auto at = [](const TSceneVertex& v) {
            return std::to_string(int(v.Pos[0])) + "," + std::to_string(int(v.Pos[1]));
        };
        out += (out.empty() ? "" : " ") + at(s.Vertices[i]) + ">" + at(s.Vertices[i + 1]);
    }
    return out;
}

TEST(LineStrips, PolylinesShareTheirVerticesAndBreakWhereTheyCannotBeDrawn) {
    struct TCase {
        const char* name;
        uint32_t mode;
        std::vector<TPoint3> points;
        std::string segments;
        size_t stored;  // vertices and breaks
    };
    const TCase cases[] = {
        {"strip", GL::LINE_STRIP, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}, "0,0>1,0 1,0>1,1 1,1>2,1", 5},
        {"loop", GL::LINE_LOOP, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, "0,0>1,0 1,0>1,1 1,1>0,0", 5},
        {"segments that continue", GL::LINES, {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}}, "0,0>1,0 1,0>2,0", 4},
        {"segments apart", GL::LINES, {{0, 0, 0}, {1, 0, 0}, {5, 5, 0}, {6, 5, 0}}, "0,0>1,0 5,5>6,5", 6},
        {"odd vertex left out", GL::LINES, {{0, 0, 0}, {1, 0, 0}, {7, 7, 0}}, "0,0>1,0", 3},
        {"one vertex", GL::LINE_STRIP, {{3, 3, 0}}, "", 0},
        {"none", GL::LINE_STRIP, {}, "", 0},
        {"not a number inside",
         GL::LINE_STRIP,
         {{0, 0, 0}, {1, 0, 0}, {kNaN, 0, 0}, {2, 0, 0}, {3, 0, 0}},
         "0,0>1,0 2,0>3,0",
         6},
        {"infinite height", GL::LINE_STRIP, {{0, 0, 0}, {1, 0, kInf}, {2, 0, 0}}, "", 0},
        {"beyond a float", GL::LINE_LOOP, {{0, 0, 0}, {1, 0, 0}, {1e39, 1, 0}}, "0,0>1,0", 3},
        {"the mark of a break", GL::LINES, {{kMark, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, "2,0>3,0", 3},
        {"a lone vertex between", GL::LINE_STRIP, {{0, 0, 0}, {kNaN, 0, 0}, {1, 1, 0}, {kNaN, 0, 0}}, "", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        GL gl;
        gl.Begin(c.mode);
        for (const TPoint3& p : c.points) gl.Vertex(p.X, p.Y, p.Z);
        gl.End();
        const TCompiledScene s = CompileScene(gl.List());
        const TLineBatch empty;
        const TLineBatch& b = s.Lines.empty() ? empty : s.Lines[0];
        EXPECT_EQ(SegmentText(b), c.segments);
        EXPECT_EQ(b.Vertices.size(), c.stored);
        // Every strip ends with a break; what is drawn is finite.
        if (!b.Vertices.empty()) EXPECT_TRUE(IsLineBreak(b.Vertices.back()));
        for (const TSceneVertex& v : SegmentsOf(b).Vertices) EXPECT_TRUE(DrawableLineVertex(v));
    }
}

TEST(LineStrips, AThinPolylineDrawnAgainIsLeftOut) {
    // A rail drawn as a rail and again as an edge writes no pixel the second
    // time; a wide one is kept, since its joints read its neighbours.
    struct TCase {
        const char* name;
        double width;
        bool reversed, moved;
        int64_t segments;
    };
    const TCase cases[] = {
        {"the same", 1, false, false, 3},          {"wide", 3, false, false, 6},
        {"the other way", 1, true, false, 6},      {"moved", 1, false, true, 6},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        GL gl;
        gl.LineWidth(c.width);
        const auto rail = [&gl](bool reversed) {
            gl.Begin(GL::LINE_STRIP);
            for (int i = 0; i < 4; ++i) gl.Vertex(reversed ? 3 - i : i, (reversed ? 3 - i : i) % 2, 0);
            gl.End();
        };
        rail(false);
        // Something else in between, as ties lie between a rail and its edge.
        gl.Begin(GL::LINES);
        gl.Vertex(10, 10, 0);
        gl.Vertex(11, 10, 0);
        gl.End();
        if (c.moved) gl.Translated(0, 0, 1);
        rail(c.reversed);
        const TCompiledScene s = CompileScene(gl.List());
        ASSERT_EQ(s.Lines.size(), 1u);
        EXPECT_EQ(s.Lines[0].SegmentCount(), c.segments + 1);
    }
}

TEST(LineStrips, OutlinesOfOneSideKeepTheirFaceCornerInTheStrip) {
    // A triangle's outline is one strip: its three edges, then the corner of
    // the last edge's face, and a break.
    GL gl;
    gl.PolygonMode(GL::FRONT, GL::LINE);
    gl.Enable(GL::CULL_FACE);
    gl.CullFace(GL::BACK);
    gl.Begin(GL::TRIANGLES);
    gl.Vertex(0, 0, 0);
    gl.Vertex(4, 0, 0);
    gl.Vertex(0, 4, 0);
    gl.End();
    const TCompiledScene s = CompileScene(gl.List());
    ASSERT_EQ(s.Lines.size(), 1u);
    const TLineBatch& b = s.Lines[0];
    EXPECT_EQ(SegmentText(b), "0,0>4,0 4,0>0,4 0,4>0,0");
    EXPECT_EQ(b.Vertices.size(), 6u);
    const TLineSegments segments = SegmentsOf(b);
    const float corners[3][2] = {{0, 4}, {0, 0}, {4, 0}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(segments.Faces[i].Pos[0], corners[i][0]) << i;
        EXPECT_EQ(segments.Faces[i].Pos[1], corners[i][1]) << i;
    }
}

TEST(LineStrips, TheRailsOfCurvesRunOnAndAreStoredOnce) {
    ResetGlobalState();
    auto doc = LoadLayoutFromMemory(tk3dw::TrackLayoutFile(true, false), "tracks.tkl");
    const TCompiledScene scene = CompileDocument(*doc, true);
    int64_t segments = 0, vertices = 0;
    std::set<std::tuple<float, float, float, float, float, float>> distinct;
    for (const TLineBatch& b : scene.Lines) {
        if (b.OneSided()) continue;
        segments += b.SegmentCount();
        vertices += int64_t(b.Vertices.size());
        const std::vector<TSceneVertex> v = SegmentsOf(b).Vertices;
        for (size_t i = 0; i + 1 < v.size(); i += 2)
            distinct.insert({v[i].Pos[0], v[i].Pos[1], v[i].Pos[2], v[i + 1].Pos[0], v[i + 1].Pos[1], v[i + 1].Pos[2]});
    }
    ASSERT_GT(segments, 500);
    // Two vertices a segment before; the curves' polylines now share theirs.
    EXPECT_LT(vertices, segments * 3 / 2);
    // The curves draw their rails again as edges, a quarter of the segments
    // or more: those repeats are gone. (Edges of pieces far apart in the
    // recording that meet may still repeat one another.)
    EXPECT_LT(segments - int64_t(distinct.size()), segments / 100);
}

}  // namespace
}  // namespace tk3d
