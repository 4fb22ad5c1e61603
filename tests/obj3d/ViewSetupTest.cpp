// The projection and model-view of the 3D view: overview fit, 1:N zoom,
// rotation order and the mended degenerate cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "layoutfile/GlobalState.h"
#include "obj3d/CompiledScene.h"
#include "obj3d/CoordinateCross.h"
#include "obj3d/LineStrips.h"
#include "obj3d/ViewSetup.h"

namespace tk3d {
namespace {

TSceneExtent Layout(int left, int top, int right, int bottom) {
    TSceneExtent e;
    e.Exact = {left, top, right, bottom};
    e.FromOrigin = {0, 0, std::max(right, 0), std::min(bottom, 0)};
    return e;
}

TViewParams Square(int size) {
    TViewParams v;
    v.ViewWidth = v.ViewHeight = size;
    return v;
}

// Window pixel (x from the left, y from the bottom) of a model point.
TDPoint Window(const TViewMatrices& m, const TViewParams& v, TDPoint p) {
    const TDPoint ndc = (m.Projection.Matrix() * m.Scene).TransformPoint(p);
    return {(ndc.X + 1) / 2 * v.ViewWidth, (ndc.Y + 1) / 2 * v.ViewHeight, ndc.Z};
}

TEST(ViewSetup, OverviewFitsTheLongerSideAndCentresTheOther) {
    const TViewParams v = Square(600);
    // Three times as wide as high: fills the width, centred vertically.
    TSceneExtent wide = Layout(0, 0, 3000, -1000);
    TViewMatrices m = SetupView(v, wide);
    TDPoint a = Window(m, v, {0, 0, 0}), b = Window(m, v, {3000, -1000, 0});
    EXPECT_NEAR(a.X, 0, 1e-6);
    EXPECT_NEAR(b.X, 600, 1e-6);
    EXPECT_NEAR(a.Y, 400, 1e-6);
    EXPECT_NEAR(b.Y, 200, 1e-6);
    // Narrower than the view: fills the height.
    TSceneExtent tall = Layout(0, 0, 1000, -3000);
    m = SetupView(v, tall);
    a = Window(m, v, {0, 0, 0});
    b = Window(m, v, {1000, -3000, 0});
    EXPECT_NEAR(a.Y, 600, 1e-6);
    EXPECT_NEAR(b.Y, 0, 1e-6);
    EXPECT_NEAR(a.X, 200, 1e-6);
    // Overview scale: the smaller side over the diagonal of the box.
    wide.Top = 0;
    wide.Bottom = -1000;
    EXPECT_NEAR(OverviewViewScale(v, wide), 600 / std::sqrt(3000.0 * 3000 + 2 * 1000.0 * 1000), 1e-12);
}

// The window pixels of the eight corners of a layout's box: the smallest
// rectangle that holds them.
struct TPixelBox {
    double Left = INFINITY, Right = -INFINITY, Bottom = INFINITY, Top = -INFINITY;
};
TPixelBox BoxInWindow(const TViewMatrices& m, const TViewParams& v, const TSceneExtent& e) {
    TPixelBox b;
    const TRect& r = e.Exact;
    for (int x : {r.Left, r.Right})
        for (int y : {r.Top, r.Bottom})
            for (double z : {e.Top, e.Bottom}) {
                const TDPoint w = Window(m, v, {double(x), double(y), z});
                b.Left = std::min(b.Left, w.X);
                b.Right = std::max(b.Right, w.X);
                b.Bottom = std::min(b.Bottom, w.Y);
                b.Top = std::max(b.Top, w.Y);
                // Between the near and far planes.
                EXPECT_GE(w.Z, -1);
                EXPECT_LE(w.Z, 1);
            }
    return b;
}

TEST(ViewSetup, OverviewKeepsATurnedLayoutWholeAndCentred) {
    struct Angles {
        double x, y, z;
    };
    const Angles angles[] = {{0, 0, 0},   {0, 0, 30},   {0, 0, 90},  {0, 0, 135},  {300, 0, 20},
                             {330, 0, 200}, {290, 0, 90}, {45, 30, 60}, {270, 0, 0}, {180, 0, 0}};
    const TRect layouts[] = {
        {0, 0, 3000, -1000},           // from the origin, as the planner lays it out
        {10000, -100, 12000, -1100},   // far along +X
        {100, 3000, 900, 2000},        // entirely above the X axis
        {-5000, 400, -4000, -300},     // left of the origin
    };
    TViewParams v;
    v.ViewWidth = 800;
    v.ViewHeight = 500;
    for (const TRect& r : layouts)
        for (const Angles& a : angles) {
            SCOPED_TRACE(testing::Message() << r.Left << "," << r.Top << " turned " << a.x << "," << a.y << ","
                                            << a.z);
            TSceneExtent e = Layout(r.Left, r.Top, r.Right, r.Bottom);
            e.Top = 400;
            e.Bottom = -50;
            v.RotX = a.x;
            v.RotY = a.y;
            v.RotZ = a.z;
            const TPixelBox b = BoxInWindow(SetupView(v, e), v, e);
            const double left = b.Left, right = v.ViewWidth - b.Right;
            const double bottom = b.Bottom, top = v.ViewHeight - b.Top;
            for (double gap : {left, right, bottom, top}) EXPECT_GE(gap, -1e-6);
            // Centred, and filling one direction with at most 2 % to spare.
            EXPECT_NEAR(left, right, 1e-6);
            EXPECT_NEAR(bottom, top, 1e-6);
            EXPECT_LE(std::min(left / v.ViewWidth, bottom / v.ViewHeight), 0.02);
        }
}

TEST(ViewSetup, OverviewShowsTheWholeLayoutWhateverTheScrollPosition) {
    TViewParams v = Square(400);
    v.RotX = 300;
    v.RotZ = 20;
    const TSceneExtent e = Layout(0, 0, 3000, -1000);
    const TViewMatrices still = SetupView(v, e);
    v.ScrollX = 2500;
    v.ScrollY = -900;
    EXPECT_EQ(SetupView(v, e).Scene, still.Scene);
    // The zoom keeps its place.
    v.Overview = false;
    const TViewMatrices zoomed = SetupView(v, e);
    v.ScrollX = v.ScrollY = 0;
    EXPECT_NE(SetupView(v, e).Scene, zoomed.Scene);
}

TEST(ViewSetup, DegenerateLayoutsAndWindowsStayFinite) {
    TSceneExtent empty;
    empty.Exact = EmptyUnionRect();
    TViewParams v;
    v.ViewWidth = -5;
    v.ViewHeight = 0;
    const TViewMatrices m = SetupView(v, empty);
    EXPECT_GT(m.ViewScale, 0);
    EXPECT_TRUE(std::isfinite(m.ViewScale));
    EXPECT_LT(m.Projection.Left, m.Projection.Right);
    EXPECT_LT(m.Projection.Bottom, m.Projection.Top);
    EXPECT_LE(m.Projection.Near, -1);
    EXPECT_GE(m.Projection.Far, 1);
    for (double x : m.Projection.Matrix().m) EXPECT_TRUE(std::isfinite(x));
}

TEST(ViewSetup, ZoomShowsTrueScaleOnTheScreen) {
    TViewParams v = Square(640);
    v.Overview = false;
    v.Zoom = 10;
    v.Screen = {1280, 320, 1024, 256};
    EXPECT_DOUBLE_EQ(ZoomViewScale(v), 0.4);
    const TOrtho o = ViewProjection(v, Layout(0, 0, 100, -100));
    EXPECT_DOUBLE_EQ(o.Right, 10 * (320.0 * 640 / 1280) / 2);  // 800 mm half width
    EXPECT_DOUBLE_EQ(o.Top, 800);
    v.Zoom = 0;  // below 1:1 counts as 1:1
    EXPECT_DOUBLE_EQ(ZoomViewScale(v), 4);
}

TEST(ViewSetup, RotationsApplyXThenYThenZAfterScrolling) {
    TViewParams v = Square(100);
    v.Overview = false;
    v.ScrollX = 5;
    v.ScrollY = 7;
    v.RotX = 90;
    v.RotZ = 90;
    const TViewMatrices m = SetupView(v, Layout(0, 0, 0, 0));
    // Z first turns (1,0,0) into (0,1,0); X then turns that into (0,0,1).
    const TDPoint p = m.View.TransformPoint({1, 0, 0});
    EXPECT_NEAR(p.X, -5, 1e-12);
    EXPECT_NEAR(p.Y, 7, 1e-12);
    EXPECT_NEAR(p.Z, 1, 1e-12);
}

TEST(ViewSetup, ZLabelsNeedTwoTurnedSliders) {
    EXPECT_FALSE(ShowZLabels(0, 0, 0));
    EXPECT_TRUE(ShowZLabels(30, 0, 45));
    EXPECT_FALSE(ShowZLabels(0, 0, 45));
    EXPECT_FALSE(ShowZLabels(360, 0, 45));
    EXPECT_TRUE(ShowZLabels(1, 359, 0));
}

TEST(CoordinateCross, AxesInTheirColoursAndLabelsAtFixedPixelDistances) {
    ResetGlobalState();
    ViewScale = 2;
    GL gl;
    RecordCrossAxes(gl);
    RecordCrossLabels(gl, false);
    const TCompiledScene s = CompileScene(gl.List());
    ASSERT_EQ(s.LineCount(), 3);
    const auto v = SegmentsOf(s.Lines[0]).Vertices;
    EXPECT_EQ(v[0].Pos[0], 30000.0f);
    EXPECT_EQ(v[0].Color[0], 255);  // X red
    EXPECT_EQ(v[2].Color[2], 255);  // Y blue
    EXPECT_EQ(v[4].Color[1], 255);  // Z green
    ASSERT_EQ(s.TextCount(), 4);
    EXPECT_EQ(s.Texts[0].Text, "-X");
    EXPECT_EQ(s.Texts[0].Anchor.X, -35);
    EXPECT_EQ(s.Texts[3].Anchor.Y, 35);
    EXPECT_EQ(s.Texts[0].Color[0], 0);
    GL withZ;
    RecordCrossLabels(withZ, true);
    EXPECT_EQ(CompileScene(withZ.List()).TextCount(), 6);
    ResetGlobalState();
}

}  // namespace
}  // namespace tk3d
