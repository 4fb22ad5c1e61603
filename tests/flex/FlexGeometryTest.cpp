// What the flex classes work out from their data: the plan polyline and the
// outline, lengths, the smallest radius, parameter texts, the Bezier
// rebuild, the transition curve with its power function, the helix, and
// the bounds and heights of layouts made of flex objects only.
#include <gtest/gtest.h>

#include <cmath>

#include "FlexLayout.h"
#include "FlexTestSupport.h"
#include "flex/FixedFlex.h"
#include "flex/FlexGleis.h"
#include "flex/Uebog.h"
#include "flex/Wendel.h"
#include "layoutfile/Errors.h"
#include "obj3d/DocumentScene.h"

namespace tk3d {
namespace {

using namespace flextest;
using tk3dw::WFlex;
using tk3dw::WXY;

constexpr double kDeg15 = 15 * kPi / 180;

std::vector<TExtPoint> Circle(double radius, int points, double step) {
    std::vector<TExtPoint> out;
    for (int i = 0; i < points; ++i)
        out.push_back({radius * std::sin(i * step), radius * (1 - std::cos(i * step))});
    return out;
}

class FlexGeometry : public FlexTest {
protected:
    void SetUp() override {
        FlexTest::SetUp();
        SetNumberFormat({".", ",", "EUR"});
    }
};

TEST_F(FlexGeometry, ThePlanPolylineShortensEverySegmentByTheSlope) {
    TFixedFlex flex;
    flex.fPoints = {{10, 20}, {110, 20}, {110, 70}};
    EXPECT_EQ(flex.PlanPolyline(), flex.fPoints);
    flex.fSlope = 1000;  // 45 degrees
    const std::vector<TExtPoint> q = flex.PlanPolyline();
    EXPECT_EQ(q[0], (TExtPoint{10, 20}));
    EXPECT_NEAR(q[1].X, 10 + 70.7107, 1e-4);
    EXPECT_NEAR(q[1].Y, 20, 1e-9);
    EXPECT_NEAR(q[2].Y - q[1].Y, 35.3553, 1e-4);
    EXPECT_NEAR(q[2].X, q[1].X, 1e-9);
}

TEST_F(FlexGeometry, TheOutlineRunsAlongTheLeftEdgeAndBackAlongTheRight) {
    EXPECT_EQ(TFixedFlex::Outline({{0, 0}, {100, 0}}, 30),
              (std::vector<TPoint>{{0, 15}, {100, 15}, {100, -15}, {0, -15}}));
    // The last point takes the direction of the last segment.
    EXPECT_EQ(TFixedFlex::Outline({{0, 0}, {100, 0}, {100, 100}}, 20),
              (std::vector<TPoint>{{0, 10}, {90, 0}, {90, 100}, {110, 100}, {110, 0}, {0, -10}}));
    EXPECT_TRUE(TFixedFlex::Outline({{0, 0}}, 20).empty());
}

TEST_F(FlexGeometry, LengthsAndTheSmallestRadius) {
    TFixedFlex flex;
    flex.fTrackWidth = 30;
    flex.fPoints = {{0, 0}, {30, 40}, {30, 100}, {100, 100}};
    EXPECT_DOUBLE_EQ(flex.GetLength(), 50 + 60 + 70);
    EXPECT_EQ(flex.SmallestRadius(), 0);  // four points tell no radius

    // A circle of radius 500 sampled every degree.
    flex.fPoints = Circle(500, 91, kPi / 180);
    EXPECT_NEAR(flex.SmallestRadius(), 500, 0.5);
    EXPECT_NEAR(flex.LeftEdgeLength(), 485 * kPi / 2, 0.5);
    EXPECT_NEAR(flex.RightEdgeLength(), 515 * kPi / 2, 0.5);
    EXPECT_EQ(flex.GetParamText(), "Kleinster Radius: 500,0 mm");

    // A straight line has no radius.
    flex.fPoints = {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}};
    EXPECT_EQ(flex.SmallestRadius(), 0);
    GlobalSettings.SetInchUnits(true);
    flex.fPoints = Circle(254, 40, kPi / 180);
    EXPECT_EQ(flex.GetParamText(), "Kleinster Radius: 10,0 \"");
}

TEST_F(FlexGeometry, CustomAndRadiusFlexTexts) {
    TCustomFlex custom;
    custom.fPoints = Circle(300, 30, kPi / 180);
    custom.fCustomText = "Gleis A";
    EXPECT_EQ(custom.GetParamText(), "Kleinster Radius: 300,0 mm\rGleis A");
    custom.fExtraText = "B";
    EXPECT_EQ(custom.GetParamText(), "Kleinster Radius: 300,0 mm\rGleis A\rB");

    TFlexGleis bezier;
    bezier.fPoints = Circle(300, 30, kPi / 180);
    const std::string text = bezier.LaengeStr();
    EXPECT_EQ(text.substr(text.find('/')), "/Kleinster Radius: 300,0 mm");
}

TEST_F(FlexGeometry, TheBezierRebuild) {
    // Collinear control points: the X axis from 0 to 300, no segment but
    // the last longer than 4 mm.
    std::vector<TExtPoint> line = BezierPolyline({TExtPoint{0, 0}, {100, 0}, {200, 0}, {300, 0}});
    EXPECT_EQ(line.front(), (TExtPoint{0, 0}));
    EXPECT_EQ(line.back(), (TExtPoint{300, 0}));
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        EXPECT_EQ(line[i].Y, 0);
        EXPECT_LT(line[i].X, line[i + 1].X);
        if (i + 2 < line.size()) EXPECT_LE(line[i + 1].X - line[i].X, 4) << i;
    }
    // Equal control points collapse to one point.
    EXPECT_EQ(BezierPolyline({TExtPoint{5, 5}, {5, 5}, {5, 5}, {5, 5}}), (std::vector<TExtPoint>{{5, 5}}));
    // No piece is split more than 7 times: the 64 pieces of the sixth
    // level emit five points each for their two halves (128 leaves). A
    // control polygon spanning 2 m stays within that, one spanning 20 m
    // reaches it.
    EXPECT_LE(BezierSubdivision({TExtPoint{0, 0}, {2000, 0}, {0, 2000}, {2000, 2000}}).size(), 5u * 64 + 2);
    EXPECT_EQ(BezierSubdivision({TExtPoint{0, 0}, {20000, 0}, {0, 20000}, {20000, 20000}}).size(), 5u * 64 + 2);
    // Equal points stop at the first split.
    EXPECT_EQ(BezierSubdivision({TExtPoint{5, 5}, {5, 5}, {5, 5}, {5, 5}}).size(), 7u);
    line = BezierPolyline({TExtPoint{0, 0}, {2000, 0}, {0, 2000}, {2000, 2000}});
    // The polyline follows the curve.
    const std::array<WXY, 4> c{WXY{0, 0}, {2000, 0}, {0, 2000}, {2000, 2000}};
    const WXY m = tk3dw::BezierPoint(c, 0.5);
    bool near = false;
    for (const TExtPoint& p : line) near = near || std::hypot(p.X - m.first, p.Y - m.second) < 1e-9;
    EXPECT_TRUE(near);
}

TEST_F(FlexGeometry, PowerAndItsErrors) {
    EXPECT_THROW(Power(0, 0), ETk3dError);
    EXPECT_DOUBLE_EQ(Power(2, -3), 9);
    EXPECT_DOUBLE_EQ(Power(3, -2), -8);
    EXPECT_THROW(Power(0.5, -4), ETk3dError);
    EXPECT_DOUBLE_EQ(Power(0.5, 4), 2);
    EXPECT_EQ(Power(2, 0), 0);
    try {
        Power(0, 0);
    } catch (const ETk3dError& e) {
        EXPECT_STREQ(e.what(), "Ungültige Gleitkommaoperation");
    }
}

std::unique_ptr<TVorbildUeBog> Transition(double radius, double alpha, double n, uint8_t cubic,
                                          uint8_t mirrored = 0) {
    auto t = std::make_unique<TVorbildUeBog>();
    t->fRadius = radius;
    t->fEndAngle = alpha;
    t->fExponent = n;
    t->fCubicFormula = cubic;
    t->fMirrored = mirrored;
    return t;
}

TEST_F(FlexGeometry, TheTransitionCurveExample) {
    auto curve = Transition(600, kDeg15, 3, 1);
    TVorbildUeBog& t = *curve;
    t.ComputeCurve();
    EXPECT_NEAR(t.CurveConstant(), 8.639e-7, 1e-10);
    ASSERT_EQ(t.ConnectionCount(), 2);
    EXPECT_NEAR(t.Point(1).fPosition.X, 321.54, 0.01);
    EXPECT_NEAR(t.Point(1).fPosition.Y, 28.72, 0.01);
    EXPECT_DOUBLE_EQ(t.Point(0).fDirection, kPi);
    EXPECT_DOUBLE_EQ(t.Point(1).fDirection, kDeg15);
    const std::vector<TExtPoint>& line = t.CentreLine();
    ASSERT_EQ(line.size(), 323u);
    EXPECT_EQ(line.front(), (TExtPoint{0, 0}));
    EXPECT_EQ(line.back().X, 322);
    EXPECT_NEAR(line[100].Y, t.CurveConstant() * 1e6, 1e-12);
    // The true smallest radius of the parabola lies above R (about R / cos^3 alpha).
    const std::string text = t.GetParamText();
    const std::string smallest = FormatFixed(t.SmallestRadius(), 6);
    EXPECT_NEAR(t.SmallestRadius(), 600 / std::pow(std::cos(kDeg15), 3), 5);
    EXPECT_EQ(text, "Radius: 600,0 mm (kleinster Radius: " + smallest + " mm)\rWinkel: 15,0°\rBogen: 30,000");

    // Mirrored: towards -Y, leaving at 2 pi - alpha. A second computation
    // moves point 1 only.
    auto mirrored = Transition(600, kDeg15, 3, 1, 1);
    TVorbildUeBog& m = *mirrored;
    m.ComputeCurve();
    EXPECT_NEAR(m.Point(1).fPosition.Y, -28.72, 0.01);
    EXPECT_DOUBLE_EQ(m.Point(1).fDirection, 2 * kPi - kDeg15);
    EXPECT_NEAR(m.CentreLine()[322].Y, -line[322].Y, 1e-12);
    m.fRadius = 300;
    m.ComputeCurve();
    EXPECT_EQ(m.ConnectionCount(), 2);
    EXPECT_NEAR(m.Point(1).fPosition.X, 160.77, 0.01);
}

TEST_F(FlexGeometry, TheCurveConstantOfEachFormula) {
    const double cubic = Transition(600, kDeg15, 3, 1)->CurveConstant();
    EXPECT_NEAR(Transition(600, kDeg15, 3, 0)->CurveConstant(), cubic, 1e-18);
    EXPECT_DOUBLE_EQ(Transition(600, kDeg15, 3.5, 1)->CurveConstant(), cubic);
    const double general = Transition(600, kDeg15, 3.5, 0)->CurveConstant();
    EXPECT_GT(std::fabs(general - cubic), cubic * 0.5);
    // k reaches tan(alpha) at the end: y' = n k L^(n-1).
    const TExtPoint end = Transition(600, kDeg15, 3.5, 0)->EndPoint();
    EXPECT_NEAR(3.5 * general * std::pow(end.X, 2.5), std::tan(kDeg15), 1e-12);
    // A zero radius makes k zero and the end point raises.
    EXPECT_EQ(Transition(0, kDeg15, 3, 1)->CurveConstant(), 0);
    EXPECT_THROW(Transition(0, kDeg15, 3, 1)->EndPoint(), ETk3dError);
    EXPECT_THROW(Transition(600, kDeg15, 1, 0)->EndPoint(), ETk3dError);
}

WFlex FlexBogen(WFlex t) {
    t.classId = tk3dw::ids::FlexBogen;
    return t;
}

TEST_F(FlexGeometry, TheHelixTurnsAndRises) {
    auto doc = LoadFlexes({tk3dw::HelixTrack(500, 2, kPi / 2, {.rise = 180}),
                           tk3dw::HelixTrack(500, 2, kPi / 2, {.height = 40}),
                           FlexBogen(tk3dw::HelixTrack(300, 0, kPi / 3, {}))});
    const TWendel& helix = At<TWendel>(*doc, 0);
    EXPECT_DOUBLE_EQ(helix.TotalAngle(), 4.5 * kPi);
    EXPECT_NEAR(helix.GetLength(), 7068.58, 0.01);
    EXPECT_NEAR(helix.RisePerTurn(), 80, 1e-9);
    EXPECT_NEAR(helix.LeftEdgeLength(), (500 - 8.25) * 4.5 * kPi, 1e-6);
    EXPECT_EQ(helix.GetParamText(),
              "Radius: 500,0 mm\rHöhe: 180,0 mm\r2 ganze Umdrehungen - 80,0 mm pro Umdrehung");
    EXPECT_EQ(At<TWendel>(*doc, 1).RisePerTurn(), 0);
    TFlexBogen& arc = At<TFlexBogen>(*doc, 2);
    arc.fRestAngle = kPi / 3;
    EXPECT_EQ(arc.GetParamText(), "Radius: 300,0 mm\rWinkel: 60,0°");
    GlobalSettings.SetInchUnits(true);
    EXPECT_EQ(arc.GetParamText(), "Radius: 11,8 \"\rWinkel: 60,0°");
}

TEST_F(FlexGeometry, BoundsAndHeightsOfAFlexOnlyLayout) {
    const WFlex fixed = tk3dw::FixedFlexTrack({{0, 0}, {500, 0}, {1000, 0}}, {.x = 100, .y = 200, .height = 10, .rise = 50});
    const WFlex helix = tk3dw::HelixTrack(400, 1, kPi / 2, {.x = 2000, .y = 0, .height = 20, .rise = 160});
    const WFlex transition = tk3dw::TransitionTrack(600, kDeg15, 3, true, {.x = 100, .y = -500, .height = 5});
    auto doc = LoadFlexes({fixed, helix, transition});
    EXPECT_EQ(doc->Items(0)->GetMyRect(false), (TRect{85, 215, 1115, 185}));
    // The helix covers its whole circle (centre (2000, 400), radius 400)
    // and its line's band.
    const TRect h = doc->Items(1)->GetMyRect(false);
    for (int32_t inner : {h.Right - 2400, 1600 - h.Left, h.Top - 800, 0 - h.Bottom}) {
        EXPECT_GE(inner, 0);
        EXPECT_LE(inner, 40);
    }
    // The mirrored curve runs below its start.
    const TRect t = doc->Items(2)->GetMyRect(false);
    EXPECT_EQ(t.Left, 100 - 15);
    EXPECT_EQ(t.Right, 100 + 322 + 15);
    EXPECT_EQ(t.Bottom, RoundToInt(-500 - 28.63 - 15));
    const TSceneExtent e = DocumentExtent(*doc);
    EXPECT_EQ(e.Exact.Left, 85);
    EXPECT_EQ(e.Exact.Right, h.Right);
    EXPECT_DOUBLE_EQ(e.Top, 180);
    EXPECT_DOUBLE_EQ(e.Bottom, 5);
}

}  // namespace
}  // namespace tk3d
