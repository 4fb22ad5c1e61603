// The 3D body of flex tracks on the recorded drawing: the band with heights
// spread over the points, rails and ties along the polyline, the ballast bed
// and the helix climbing turn over turn.
#include <gtest/gtest.h>

#include <cmath>

#include "FlexTestSupport.h"
#include "flex/FixedFlex.h"
#include "flex/Wendel.h"
#include "obj3d/GL.h"
#include "tracks/TrackTestSupport.h"

namespace tk3d {
namespace {

using namespace flextest;
using tracktest::Blocks;
using tracktest::BlocksOf;
using tracktest::TBlock;
using tk3dw::WFlex;
using tk3dw::WXY;

constexpr uint32_t kFill = 0x00C0C0C0, kTies = 0x00004080, kLine = 0x000000FF;

std::vector<WXY> Straight(double length, int points) {
    std::vector<WXY> out;
    for (int i = 0; i < points; ++i) out.push_back({length * i / (points - 1), 0});
    return out;
}

WFlex Flex(const std::vector<WXY>& line, double h0, double h1) {
    WFlex t = tk3dw::FixedFlexTrack(line, {.height = h0, .rise = h1 - h0}, {.fillColor = kFill, .tieColor = kTies, .lineColor = kLine});
    return t;
}

std::vector<TBlock> Draw(TBasicRailObject& object) {
    GL gl;
    object.PaintGL(gl);
    return Blocks(gl);
}

class FlexDraw : public FlexTest {};

TEST_F(FlexDraw, TheBandRisesEvenlyFromPointToPoint) {
    for (int points : {2, 11}) {
        auto doc = LoadFlexes({Flex(Straight(100, points), 0, 10)});
        const std::vector<TBlock> bands = BlocksOf(Draw(*doc->Items(0)), GL::QUAD_STRIP, kFill);
        ASSERT_EQ(bands.size(), 1u) << points;
        const TBlock& band = bands[0];
        ASSERT_EQ(band.v.size(), size_t(2 * points));
        for (int i = 0; i < points; ++i) {
            // Right edge first, then left, at the point's height.
            EXPECT_POINT(band.v[size_t(2 * i)], 100.0 * i / (points - 1), -15, 10.0 * i / (points - 1));
            EXPECT_POINT(band.v[size_t(2 * i + 1)], 100.0 * i / (points - 1), 15, 10.0 * i / (points - 1));
        }
    }
}

TEST_F(FlexDraw, EdgesInTheLineColourAndRailsOnTheGauge) {
    auto doc = LoadFlexes({Flex(Straight(100, 3), 0, 0)});
    GlobalSettings.SetShowTies(true);
    const std::vector<TBlock> blocks = Draw(*doc->Items(0));
    const std::vector<TBlock> lines = BlocksOf(blocks, GL::LINE_STRIP, kLine);
    // Two rails at half the gauge (16.5 / 2), lifted by 1; two band edges.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_POINT(lines[0].v[0], 0, -8, 1);
    EXPECT_POINT(lines[1].v[2], 100, 8, 1);
    EXPECT_POINT(lines[2].v[0], 0, -15, 0);
    EXPECT_POINT(lines[3].v[1], 50, 15, 0);
}

TEST_F(FlexDraw, TiesSitOnPolylinePointsOneSpacingApart) {
    // Points every millimetre; W = 30 gives ties of 6 x 27 every 14 mm,
    // the first at the first point at least 7 mm along.
    auto doc = LoadFlexes({Flex(Straight(100, 101), 0, 0)});
    GlobalSettings.SetShowTies(true);
    const std::vector<TBlock> ties = BlocksOf(Draw(*doc->Items(0)), GL::QUADS, kTies);
    ASSERT_EQ(ties.size(), 1u);
    const std::vector<TDPoint>& v = ties[0].v;
    ASSERT_EQ(v.size() % 4, 0u);
    std::vector<double> centres;
    for (size_t i = 0; i < v.size(); i += 4) {
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (size_t j = i; j < i + 4; ++j) {
            minX = std::min(minX, v[j].X), maxX = std::max(maxX, v[j].X);
            minY = std::min(minY, v[j].Y), maxY = std::max(maxY, v[j].Y);
            EXPECT_EQ(v[j].Z, 1);
        }
        EXPECT_EQ(maxX - minX, 6);
        EXPECT_GE(maxY - minY, 27);
        EXPECT_LE(maxY - minY, 28);
        centres.push_back((minX + maxX) / 2);
    }
    // The last tie keeps half a spacing before the end.
    EXPECT_EQ(centres, (std::vector<double>{7, 21, 35, 49, 63, 77, 91}));
    GlobalSettings.SetShowTies(false);
    EXPECT_TRUE(BlocksOf(Draw(*doc->Items(0)), GL::QUADS, kTies).empty());
}

TEST_F(FlexDraw, TiesOnACurveTurnWithTheLine) {
    // A quarter circle of radius 300 with a point every degree.
    std::vector<WXY> arc;
    for (int i = 0; i <= 90; ++i)
        arc.push_back({300 * std::sin(i * kPi / 180), 300 * (1 - std::cos(i * kPi / 180))});
    auto doc = LoadFlexes({Flex(arc, 0, 0)});
    GlobalSettings.SetShowTies(true);
    const std::vector<TBlock> ties = BlocksOf(Draw(*doc->Items(0)), GL::QUADS, kTies);
    ASSERT_EQ(ties.size(), 1u);
    const std::vector<TDPoint>& v = ties[0].v;
    ASSERT_GE(v.size(), 4u * 20);
    // Each tie of W = 30 (a = 3, b = 13.5) sits on a polyline point with its
    // corners (-a, b), (-a, -b), (a, -b), (a, b) turned to the direction
    // back to the point before, each rounded to whole millimetres.
    const double corners[4][2] = {{-3, 13.5}, {-3, -13.5}, {3, -13.5}, {3, 13.5}};
    for (size_t i = 0; i + 4 <= v.size(); i += 4) {
        const double cx = (v[i].X + v[i + 2].X) / 2, cy = (v[i].Y + v[i + 2].Y) / 2;
        size_t k = 1;
        for (size_t j = 1; j < arc.size(); ++j)
            if (std::hypot(arc[j].first - cx, arc[j].second - cy) <
                std::hypot(arc[k].first - cx, arc[k].second - cy))
                k = j;
        const double phi = std::atan2(arc[k - 1].second - arc[k].second, arc[k - 1].first - arc[k].first);
        for (size_t j = 0; j < 4; ++j) {
            const double x = arc[k].first + corners[j][0] * std::cos(phi) - corners[j][1] * std::sin(phi);
            const double y = arc[k].second + corners[j][0] * std::sin(phi) + corners[j][1] * std::cos(phi);
            EXPECT_NEAR(v[i + j].X, x, 0.5 + 1e-9) << "tie " << i / 4 << " corner " << j;
            EXPECT_NEAR(v[i + j].Y, y, 0.5 + 1e-9) << "tie " << i / 4 << " corner " << j;
        }
    }
}

TEST_F(FlexDraw, TiesOnARisingFlexTiltWithTheRise) {
    auto doc = LoadFlexes({Flex(Straight(100, 101), 0, 50)});
    GlobalSettings.SetShowTies(true);
    const std::vector<TBlock> ties = BlocksOf(Draw(*doc->Items(0)), GL::QUADS, kTies);
    ASSERT_EQ(ties.size(), 1u);
    // Tie at point 7: z = 7 * 0.5 + 1; the far corners rise by 2a * 50 / 100.
    EXPECT_DOUBLE_EQ(ties[0].v[0].Z, 4.5);
    EXPECT_DOUBLE_EQ(ties[0].v[1].Z, 4.5 + 3);
    EXPECT_EQ(ties[0].normals.size(), 7u);
}

TEST_F(FlexDraw, TheBallastBedHangsBelowTheBand) {
    WFlex t = Flex(Straight(100, 3), 20, 20);
    t.ballastWidth = 10;
    t.ballastHeight = 5;
    auto doc = LoadFlexes({t});
    GlobalSettings.SetShowBallast(true);
    std::vector<TBlock> strips = BlocksOf(Draw(*doc->Items(0)), GL::QUAD_STRIP, kFill);
    ASSERT_EQ(strips.size(), 4u);  // band, right and left slope, bottom
    const TBlock& bottom = strips[3];
    EXPECT_POINT(bottom.v[0], 0, 20, 15);
    EXPECT_POINT(bottom.v[1], 0, -20, 15);
    // No bed without width, nor when the settings hide it.
    auto none = LoadFlexes({[&] {
        WFlex n = t;
        n.ballastWidth = 0;
        return n;
    }()});
    EXPECT_EQ(BlocksOf(Draw(*none->Items(0)), GL::QUAD_STRIP, kFill).size(), 1u);
    GlobalSettings.SetShowBallast(false);
    EXPECT_EQ(BlocksOf(Draw(*doc->Items(0)), GL::QUAD_STRIP, kFill).size(), 1u);
}

TEST_F(FlexDraw, AHelixClimbsOneRisePerTurn) {
    // One turn and a quarter from 0 to 180: 144 per turn.
    auto doc = LoadFlexes({tk3dw::HelixTrack(300, 1, kPi / 2, {.rise = 180},
                                             {.fillColor = kFill, .tieColor = kTies, .lineColor = kLine})});
    const TWendel& helix = At<TWendel>(*doc, 0);
    EXPECT_DOUBLE_EQ(helix.RisePerTurn(), 144);
    const std::vector<TBlock> bands = BlocksOf(Draw(*doc->Items(0)), GL::QUAD_STRIP, kFill);
    ASSERT_EQ(bands.size(), 1u);
    const std::vector<TDPoint>& v = bands[0].v;
    ASSERT_EQ(v.size(), 2u * 451);
    // The same place of the plan one turn later lies one rise higher.
    for (size_t i : {size_t(0), size_t(45), size_t(90)}) {
        const TDPoint& a = v[2 * i];
        const TDPoint& b = v[2 * (i + 360)];
        EXPECT_NEAR(a.X, b.X, 1e-6);
        EXPECT_NEAR(a.Y, b.Y, 1e-6);
        EXPECT_NEAR(b.Z - a.Z, 144, 1e-9);
    }
    EXPECT_NEAR(v.front().Z, 0, 1e-9);
    EXPECT_NEAR(v.back().Z, 180, 1e-9);
}

}  // namespace
}  // namespace tk3d
