// Hostile and damaged flex objects: the flex seed files overwritten byte by
// byte must end in one of the reader's own errors or in a document that can
// be measured and drawn; single bad values that the viewer can simply not
// draw leave the file open.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

#include "FlexLayout.h"
#include "FlexTestSupport.h"
#include "flex/FixedFlex.h"
#include "flex/FlexGleis.h"
#include "flex/Uebog.h"
#include "flex/Wendel.h"
#include "layoutfile/HostileLoad.h"
#include "layoutfile/Errors.h"
#include "obj3d/DocumentScene.h"
#include "obj3d/GL.h"

namespace tk3d {
namespace {

using namespace flextest;
using tk3dw::WFlex;
using tk3dw::WXY;

// The file of current flex objects: the old layouts are cut in the
// truncation sweep and seed the fuzzer, but overwriting every byte of them
// too would take minutes.
TEST_F(FlexTest, OverwrittenBytesOfTheCurrentFlexSeedEndCleanly) {
    for (const tk3dw::WNamedLayout& f : tk3dw::FlexSeedLayouts())
        if (f.name == "flex-current") hostiletest::SweepOverwrittenBytes(f.bytes, size_t(64) << 20);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// An old transition curve (computed from its parameters when read).
WFlex OldTransition(double radius, double alpha, double n) {
    WFlex t = tk3dw::TransitionTrack(100, 0.2, 3, false, {});
    t.version = 2560;
    for (auto& p : t.points) p.version = 8;
    t.radius = radius;
    t.endAngle = alpha;
    t.exponent = n;
    return t;
}

// Values the viewer cannot draw leave the object undrawn, never the file
// refused.
TEST_F(FlexTest, BadOldTransitionCurvesOpenUndrawn) {
    const struct {
        const char* name;
        double radius, alpha, n;
    } cases[] = {
        {"radius 0", 0, 0.2, 3}, {"angle 0", 100, 0, 3},       {"n = 1", 100, 0.2, 1},
        {"NaN radius", kNaN, 0.2, 3}, {"n = 0", 100, 0.2, 0},
    };
    for (const auto& c : cases) {
        auto doc = LoadFlexes({OldTransition(c.radius, c.alpha, c.n)});
        const auto& t = At<TVorbildUeBog>(*doc, 0);
        EXPECT_EQ(t.PointCount(), 0) << c.name;
        EXPECT_EQ(t.fInvalid, 0) << c.name;
        EXPECT_NO_THROW(DocumentExtent(*doc)) << c.name;
    }
    // An end beyond the 32-bit range is never sampled.
    auto doc = LoadFlexes({OldTransition(1e12, 1.5, 3)});
    EXPECT_EQ(At<TVorbildUeBog>(*doc, 0).PointCount(), 0);
}

TEST_F(FlexTest, PointBlocksThatDoNotMatchTheirCount) {
    WFlex fixed = tk3dw::FixedFlexTrack({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}, {});
    // Fewer bytes than points: the whole points the block holds.
    fixed.storedCount = 10;
    EXPECT_EQ(At<TFixedFlex>(*LoadFlexes({fixed}), 0).PointCount(), 5);
    fixed.line.resize(3);
    fixed.blockBytes = 60;
    fixed.storedCount = 2;
    EXPECT_EQ(At<TFixedFlex>(*LoadFlexes({fixed}), 0).PointCount(), 2);
    fixed.storedCount = -1;
    EXPECT_THROW(LoadFlexes({fixed}), EReadError);
    fixed.storedCount.reset();
    fixed.blockBytes = 65000;
    EXPECT_THROW(LoadFlexes({fixed}), EReadError);
    // Points that are no numbers are left out.
    fixed.blockBytes.reset();
    fixed.line = {{0, 0}, {kNaN, 1}, {20, kInf}, {30, 0}};
    EXPECT_EQ(At<TFixedFlex>(*LoadFlexes({fixed}), 0).CentreLine(), (std::vector<TExtPoint>{{0, 0}, {30, 0}}));
}

TEST_F(FlexTest, ATransitionCurveWhoseBlockDoesNotMatchIsSampledAgain) {
    // R = 2000, alpha = 45 degrees: 4001 samples, 80020 bytes; the 16-bit
    // byte count wraps to 14484.
    WFlex wide = tk3dw::TransitionTrack(2000, kPi / 4, 3, false, {.x = 50, .y = 60, .angle = kPi / 2});
    ASSERT_EQ(wide.line.size(), 4001u);
    auto doc = LoadFlexes({wide});
    const auto& whole = At<TVorbildUeBog>(*doc, 0);
    EXPECT_EQ(whole.PointCount(), 4001);
    const double k = 1 / (12 * 2000.0 * 2000);
    EXPECT_NEAR(whole.CentreLine().back().X, -k * 4000 * 4000 * 4000, 1e-6);
    EXPECT_NEAR(whole.CentreLine().back().Y, 4000, 1e-6);
    // A block that holds fewer points than its count: sampled again where
    // the curve starts, in the direction it leaves point 0.
    WFlex cut = wide;
    cut.line.resize(100);
    cut.blockBytes = 2000;
    cut.storedCount = 4001;
    auto resampled = LoadFlexes({cut});
    const auto& sampled = At<TVorbildUeBog>(*resampled, 0);
    ASSERT_EQ(sampled.PointCount(), 4001);
    EXPECT_NEAR(sampled.CentreLine()[0].X, 0, 1e-9);
    EXPECT_NEAR(sampled.CentreLine()[10].Y, 10, 1e-9);
    for (size_t i : {size_t(1), size_t(2345), size_t(4000)}) {
        EXPECT_NEAR(sampled.CentreLine()[i].X, whole.CentreLine()[i].X, 1e-6);
        EXPECT_NEAR(sampled.CentreLine()[i].Y, whole.CentreLine()[i].Y, 1e-6);
    }
}

TEST_F(FlexTest, BezierControlPointsThatCannotBeDrawn) {
    const struct {
        const char* name;
        std::array<WXY, 4> controls;
        size_t maxPoints;
    } cases[] = {
        {"NaN handle", {WXY{0, 0}, {kNaN, 0}, {200, 0}, {300, 0}}, 0},
        {"infinite end", {WXY{0, 0}, {100, 0}, {200, 0}, {kInf, 0}}, 0},
        {"far from the origin", {WXY{0, 0}, {7.2e16, 1}, {7.2e16, 3}, {7.2e16, 9}}, TFixedFlex::kMaxLinePoints},
        {"a huge span", {WXY{0, 0}, {1e12, 0}, {-1e12, 1e12}, {1e12, 1e12}}, TFixedFlex::kMaxLinePoints},
        {"beyond the double range", {WXY{0, 0}, {1e308, 0}, {-1e308, 1e308}, {1e308, -1e308}}, TFixedFlex::kMaxLinePoints},
    };
    for (const auto& c : cases) {
        WFlex t = tk3dw::BezierFlexTrack({WXY{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {});
        t.controls = c.controls;
        const auto start = std::chrono::steady_clock::now();
        auto doc = LoadFlexes({t});
        const auto& flex = At<TFlexGleis>(*doc, 0);
        // The cap bounds what densification adds to the subdivision's points.
        EXPECT_LE(flex.CentreLine().size(), c.maxPoints + 5 * 128 + 2) << c.name;
        EXPECT_NO_THROW(CompileDocument(*doc, true)) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.name;
    }
}

TEST_F(FlexTest, AFlexWithOnePointLiesLevelAtIt) {
    WFlex t = tk3dw::FixedFlexTrack({{0, 0}, {50, 0}, {100, 0}}, {.height = 12, .rise = 30});
    t.points.resize(1);
    auto doc = LoadFlexes({t});
    GL gl;
    doc->Items(0)->PaintGL(gl);
    int vertices = 0;
    for (const TGLCall& c : gl.List().Calls())
        if (c.Op == TGLOp::Vertex) {
            ++vertices;
            EXPECT_NEAR(c.V[2], 12, 1e-9);
        }
    EXPECT_GT(vertices, 0);
}

TEST_F(FlexTest, AHelixOfMillionsOfTurnsDrawsABoundedBody) {
    WFlex t = tk3dw::HelixTrack(200, 1000000, 0, {.rise = 50});
    auto doc = LoadFlexes({t});
    GL gl;
    doc->Items(0)->PaintGL(gl);
    EXPECT_LT(gl.List().Calls().size(), size_t(2) << 20);
    EXPECT_EQ(At<TWendel>(*doc, 0).fTurns, 1000000);
}

}  // namespace
}  // namespace tk3d
