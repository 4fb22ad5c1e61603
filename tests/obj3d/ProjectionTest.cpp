// The perspective projection's depth range encloses the scene's box as the
// eye sees it, without bringing the near plane so close that depth loses
// its resolution; and a view skips only boxes it cannot see.
#include <gtest/gtest.h>

#include <cmath>

#include "obj3d/Frustum.h"
#include "obj3d/Projection.h"

namespace tk3d {
namespace {

TBox3 Box(TDPoint min, TDPoint max) {
    TBox3 b;
    b.Add(min.X, min.Y, min.Z);
    b.Add(max.X, max.Y, max.Z);
    return b;
}

TEST(Projection, DepthRangeEnclosesTheBoxInFrontOfTheEye) {
    // The eye at the origin looks down -Z; the model-view moves the box.
    struct TCase {
        const char* Name;
        TBox3 Box;
        TMatrix4 ModelView;
        double MinNear, MaxNear, MinFar, MaxFar;
    };
    const TCase cases[] = {
        {"ahead", Box({-10, -10, -200}, {10, 10, -100}), TMatrix4::Identity(), 98, 100, 200, 203},
        {"moved away", Box({0, 0, 0}, {1, 1, 1}), TMatrix4::Translation(0, 0, -50), 48.5, 49, 50, 51.6},
        // The eye stands inside the box: near is a small share of far.
        {"around the eye", Box({-5, -5, -1000}, {5, 5, 5}), TMatrix4::Identity(), 0.1, 0.11, 1000, 1011},
    };
    for (const TCase& c : cases) {
        const TDepthRange d = BoxDepthRange(c.Box, c.ModelView);
        EXPECT_GE(d.Near, c.MinNear) << c.Name;
        EXPECT_LE(d.Near, c.MaxNear) << c.Name;
        EXPECT_GE(d.Far, c.MinFar) << c.Name;
        EXPECT_LE(d.Far, c.MaxFar) << c.Name;
    }
    // Nothing to see, or all of it behind the eye: a range just ahead.
    for (const TBox3& unseen : {TBox3{}, Box({0, 0, 10}, {1, 1, 20})}) {
        const TDepthRange d = BoxDepthRange(unseen, TMatrix4::Identity());
        EXPECT_GT(d.Near, 0);
        EXPECT_GT(d.Far, d.Near);
    }
}

TEST(Projection, PerspectiveMapsNearAndFarToTheEndsOfTheDepthRange) {
    const TDepthRange d{2, 500};
    // Reversed depth puts the near plane at 1 and the far one at 0; both
    // keep the same picture.
    struct TCase {
        TDepthMapping Mapping;
        double NearZ, FarZ;
    };
    for (const TCase& c : {TCase{TDepthMapping::Standard, -1, 1}, TCase{TDepthMapping::Reversed, 1, 0}}) {
        const TMatrix4 p = TPerspective{60, 1.5, d}.Matrix(c.Mapping);
        EXPECT_NEAR(p.TransformPoint({0, 0, -2}).Z, c.NearZ, 1e-9);
        EXPECT_NEAR(p.TransformPoint({0, 0, -500}).Z, c.FarZ, 1e-9);
        // Nearer points lie nearer the near plane's end.
        EXPECT_LT(std::abs(p.TransformPoint({0, 0, -10}).Z - c.NearZ),
                  std::abs(p.TransformPoint({0, 0, -100}).Z - c.NearZ));
        // The top of the field of view at the near plane is the top of the view.
        EXPECT_NEAR(p.TransformPoint({0, 2 * std::tan(M_PI / 6), -2}).Y, 1, 1e-9);
        EXPECT_NEAR(p.TransformPoint({1.5 * 2 * std::tan(M_PI / 6), 0, -2}).X, 1, 1e-9);
    }
}

TEST(Frustum, OnlyBoxesWhollyOutsideTheViewAreLeftOut) {
    // The eye at the origin looking along -Z with 90 degrees each way: the
    // view reaches as far sideways as ahead.
    const TMatrix4 clip = PerspectiveMatrix(90, 1, {1, 1000});
    struct TCase {
        const char* Name;
        TBox3 Box;
        bool Shows;
    };
    const TCase cases[] = {
        {"ahead", Box({-1, -1, -20}, {1, 1, -10}), true},
        {"around the eye", Box({-5, -5, -5}, {5, 5, 5}), true},
        {"behind", Box({-1, -1, 10}, {1, 1, 20}), false},
        {"left of the view", Box({-30, -1, -20}, {-21, 1, -10}), false},
        {"above the view", Box({-1, 21, -20}, {1, 30, -10}), false},
        // Its corners lie beyond different sides: it may show.
        {"across the view", Box({-100, -1, -20}, {100, 1, -10}), true},
        {"beyond the far plane", Box({-1, -1, -3000}, {1, 1, -2000}), true},
        {"empty", TBox3{}, false},
    };
    for (const TCase& c : cases) EXPECT_EQ(BoxMayShow(c.Box, clip), c.Shows) << c.Name;
}

}  // namespace
}  // namespace tk3d
