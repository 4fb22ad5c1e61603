// The walking person's camera, moves and the start taken from a view.
#include <gtest/gtest.h>

#include <cmath>

#include "obj3d/PerspectiveCamera.h"
#include "walk/ModelScale.h"
#include "walk/Walker.h"

namespace tk3d {
namespace {

void ExpectNear(const TDPoint& a, const TDPoint& b, double tolerance, const char* what) {
    EXPECT_NEAR(a.X, b.X, tolerance) << what;
    EXPECT_NEAR(a.Y, b.Y, tolerance) << what;
    EXPECT_NEAR(a.Z, b.Z, tolerance) << what;
}

TEST(PerspectiveCamera, EyeSpaceLooksDownMinusZWithUpUp) {
    struct TCase {
        const char* Name;
        TPerspectiveCamera Camera;
        TDPoint UpInEye;  // where the layout's Z points on the screen
    };
    const TCase cases[] = {
        {"level along +X", {{10, 20, 30}, {110, 20, 30}}, {0, 1, 0}},
        {"down a slope", {{0, 0, 50}, {100, 100, 0}}, {0, 1, 0}},
        // Straight down the screen's top is the layout's +Y.
        {"straight down", {{5, 5, 500}, {5, 5, 0}}, {0, 0, 1}},
    };
    for (const TCase& c : cases) {
        const TMatrix4 m = c.Camera.ModelView();
        ExpectNear(m.TransformPoint(c.Camera.Eye), {0, 0, 0}, 1e-9, c.Name);
        const TDPoint look = m.TransformPoint(c.Camera.Look);
        EXPECT_NEAR(look.X, 0, 1e-9) << c.Name;
        EXPECT_NEAR(look.Y, 0, 1e-9) << c.Name;
        EXPECT_LT(look.Z, 0) << c.Name;
        const TDPoint up = m.TransformVector({0, 0, 1});
        if (c.UpInEye.Z == 0)
            EXPECT_GT(up.Y, 0) << c.Name;
        else
            EXPECT_GT(m.TransformVector({0, 1, 0}).Y, 0.99) << c.Name;
    }
    // A sight of no length still gives a rotation.
    const TMatrix4 still = TPerspectiveCamera{{1, 2, 3}, {1, 2, 3}}.ModelView();
    for (double v : still.m) EXPECT_TRUE(std::isfinite(v));
}

TEST(PerspectiveCamera, ViewFramesTheSceneInDepth) {
    TBox3 box;
    box.Add(0, 0, 0);
    box.Add(50000, 1000, 100);
    const TPerspectiveCamera c{{10, 500, 20}, {1000, 500, 20}};
    const TViewMatrices v = PerspectiveView(c, 800, 600, box);
    ASSERT_TRUE(v.Perspective);
    EXPECT_NEAR(v.Perspective->Aspect, 800.0 / 600, 1e-12);
    EXPECT_GE(v.Perspective->Depth.Far, 49990);
    EXPECT_LE(v.Perspective->Depth.Near, 10);
    EXPECT_GT(v.Perspective->Depth.Near, 0);
    // A point on the sight 990 mm ahead is at the centre of the picture.
    const TDPoint centre = (v.ProjectionMatrix() * v.Scene).TransformPoint({1000, 500, 20});
    EXPECT_NEAR(centre.X, 0, 1e-9);
    EXPECT_NEAR(centre.Y, 0, 1e-9);
}

class Walking : public ::testing::Test {
protected:
    // A ramp rising 100 mm over a metre from x = 0, then level; a flat
    // board elsewhere at 0.
    static TGround Ramp() {
        TGroundBoard b;
        b.Outline = {{0, -1000, 0}, {2000, -1000, 0}, {2000, 1000, 0}, {0, 1000, 0}};
        b.Terrain = {{{0, -1000, 0}, {1000, -1000, 100}, {1000, 1000, 100}},
                     {{0, -1000, 0}, {1000, 1000, 100}, {0, 1000, 0}},
                     {{1000, -1000, 100}, {2000, -1000, 100}, {2000, 1000, 100}},
                     {{1000, -1000, 100}, {2000, 1000, 100}, {1000, 1000, 100}}};
        return TGround({b});
    }
    TGround fGround = Ramp();
};

TEST_F(Walking, TheEyeFollowsTheGroundUnlessRaised) {
    TWalker w(fGround, 87);
    w.StandAt({-200, 0, 0});
    const double eye = EyeHeight(87);
    EXPECT_NEAR(w.EyeZ(), eye, 1e-9);
    // 5 km/h at 1:87 for ten seconds: 160 mm along +X, half way up the ramp's first fifth.
    w.Step({.Forward = 1}, 10);
    EXPECT_NEAR(w.X(), -200 + ModelMmPerSecond(5, 87) * 10, 1e-9);
    EXPECT_NEAR(w.Y(), 0, 1e-9);
    EXPECT_NEAR(w.EyeAboveGround(), eye, 1e-9);
    w.StandAt({500, 0, 0});
    EXPECT_NEAR(w.EyeZ(), 50 + eye, 1e-9);
    // Raised by 20 mm it keeps its height walking down the ramp.
    w.Step({.Up = 1}, 20 / ModelMmPerSecond(5, 87));
    EXPECT_TRUE(w.Raised());
    const double raised = w.EyeZ();
    EXPECT_NEAR(raised, 50 + eye + 20, 1e-6);
    w.Step({.Forward = -1, .Run = true}, 1);
    EXPECT_LT(w.X(), 500);
    EXPECT_NEAR(w.EyeZ(), raised, 1e-9);
    // Lowered back past eye height it follows the ground again, and down
    // to the ground no further than its clearance.
    w.Step({.Up = -1}, 100);
    EXPECT_FALSE(w.Raised());
    EXPECT_NEAR(w.EyeAboveGround(), TWalker::kMinClearance, 1e-9);
    w.Step({.Forward = 1}, 1);
    EXPECT_NEAR(w.EyeAboveGround(), TWalker::kMinClearance, 1e-9);
}

TEST_F(Walking, SidewaysLookingAndSpeed) {
    TWalker w(fGround, 160);
    w.StandAt({0, 0, 90});
    // Facing +Y, the right is +X.
    w.Step({.Right = 1}, 1);
    EXPECT_NEAR(w.X(), ModelMmPerSecond(5, 160), 1e-9);
    EXPECT_NEAR(w.Y(), 0, 1e-9);
    // Dragging right turns right; down looks down, never past straight down.
    w.Look(40, 1e6);
    EXPECT_NEAR(w.Heading(), 80, 1e-9);
    EXPECT_EQ(w.Pitch(), -TWalker::kMaxPitch);
    const TPerspectiveCamera c = w.Camera();
    EXPECT_LT(c.Look.Z, c.Eye.Z);
    w.ChangeSpeed(1);
    EXPECT_NEAR(w.SpeedKmh(), 5 * 1.25, 1e-9);
    w.ChangeSpeed(1000);
    EXPECT_EQ(w.SpeedKmh(), TWalker::kMaxKmh);
    w.ChangeSpeed(-1000);
    EXPECT_EQ(w.SpeedKmh(), TWalker::kMinKmh);
}

TEST(WalkStart, TheViewsCentreAndWhereItLooks) {
    TSceneExtent extent;
    extent.Exact = {1000, 0, 3000, -1000};  // left, top, right, bottom
    extent.FromOrigin = {0, 0, 3000, -1000};
    struct TCase {
        const char* Name;
        double RotX, RotZ;
        double Heading;
    };
    // From above the picture's top is +Y; a turn of the layout by 90
    // degrees brings +X there; tilted, the layout still recedes upwards.
    const TCase cases[] = {{"from above", 0, 0, 90}, {"turned", 0, 90, 0}, {"tilted", 300, 0, 90}};
    for (const TCase& c : cases) {
        TViewParams p;
        p.ViewWidth = 800;
        p.ViewHeight = 600;
        p.RotX = c.RotX;
        p.RotZ = c.RotZ;
        const TWalkStart s = WalkStartOf(SetupView(p, extent));
        EXPECT_NEAR(s.X, 2000, 1e-6) << c.Name;
        EXPECT_NEAR(s.Y, -500, 1e-6) << c.Name;
        EXPECT_NEAR(std::remainder(s.Heading - c.Heading, 360), 0, 1e-6) << c.Name;
    }
    const TWalkStart centre = LayoutCentreStart(extent);
    EXPECT_EQ(centre.X, 2000);
    EXPECT_EQ(centre.Heading, 0);
}

}  // namespace
}  // namespace tk3d
