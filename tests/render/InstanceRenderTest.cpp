// Shapes drawn as instances look as the flattened scene does, whether the
// context draws all instances of a batch in one call or one by one, filled,
// outlined or shaded; a coarse frame leaves out the small instances. A
// shape with more instances than go up in one step looks the same.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <utility>

#include "RenderFixture.h"
#include "obj3d/GLTools.h"

namespace tk3d::test {
namespace {

// 200 x 100 pixels over the layout rectangle (0, 0)..(1000, -500).
TFrameSetup Overview(TSceneDetail detail = TSceneDetail::Full, bool shaded = false, double rotX = 0) {
    TFrameSetup f = FrameOver({0, 0, 1000, -500}, 200, 100, 100, rotX);
    f.Detail = detail;
    f.Shaded = shaded;
    return f;
}

// A green baseboard and a row of turned pyramids in red over it.
TCompiledScene Scene(TInstancing instancing) {
    const auto pyramid = Pyramid();
    GL gl;
    SetGLColor(gl, 0x00FF00);
    gl.Begin(GL::QUADS);
    for (auto [x, y] : {std::pair{0, -500}, {1000, -500}, {1000, 0}, {0, 0}}) gl.Vertex(x, y, 0);
    gl.End();
    SetGLColor(gl, 0x0000FF);
    for (int i = 0; i < 8; ++i) {
        gl.PushMatrix();
        gl.Translated(80 + 110 * i, -250, 2);
        gl.Rotated(10 * i, 0, 0, 1);
        gl.CallList(pyramid);
        gl.PopMatrix();
    }
    TSceneCompiler compiler(kMaxSceneBytes, instancing);
    compiler.Add(gl.List());
    return compiler.Finish();
}

TEST_F(RenderTest, InstancesLookAsTheFlattenedScene) {
    ASSERT_EQ(Scene(TInstancing::Shapes).InstanceCount(), 7);
    TSceneRenderer oneByOne(false);
    oneByOne.OnGLError = [this](const std::string& e) { fErrors += e; };
    for (const bool shaded : {false, true})
        for (const double rotX : {0.0, 300.0}) {
            fRenderer->SetScene(Scene(TInstancing::Off));
            const QImage flat = RenderQImage(*fRenderer, Overview(TSceneDetail::Full, shaded, rotX));
            fRenderer->SetScene(Scene(TInstancing::Shapes));
            const QImage instanced = RenderQImage(*fRenderer, Overview(TSceneDetail::Full, shaded, rotX));
            oneByOne.SetScene(Scene(TInstancing::Shapes));
            const QImage single = RenderQImage(oneByOne, Overview(TSceneDetail::Full, shaded, rotX));
            // The pyramids are there, filled and outlined.
            EXPECT_TRUE(AnyNear(instanced, 16 + 22 * 7, 50, 2, IsReddish)) << shaded << rotX;
            // Placed in single precision on the GPU, an instance may move an
            // edge pixel where flattening rounds the other way.
            EXPECT_LE(Differing(instanced, flat), 10) << shaded << " " << rotX;
            EXPECT_LE(Differing(single, flat), 10) << shaded << " " << rotX;
        }
    EXPECT_EQ(fErrors, "");
}

TEST_F(RenderTest, CoarseFramesLeaveOutSmallInstances) {
    // A budget for the baseboard alone: the pyramids go in a coarse frame.
    fRenderer->SetScene(Scene(TInstancing::Shapes), 6);
    ASSERT_TRUE(fRenderer->HasCoarseDetail());
    const QImage full = RenderQImage(*fRenderer, Overview(TSceneDetail::Full));
    const QImage coarse = RenderQImage(*fRenderer, Overview(TSceneDetail::Coarse));
    const int x = 16 + 22 * 3, y = 50;  // the fourth pyramid's top
    EXPECT_TRUE(AnyNear(full, x, y, 1, IsReddish));
    EXPECT_FALSE(AnyNear(coarse, x, y, 3, IsReddish));
    EXPECT_FALSE(IsWhite(coarse.pixel(x, y)));
    EXPECT_EQ(fErrors, "");
}

// A grid of w x h small red triangles, one in each unit square of the
// layout below (0, 0), and a larger green one beside it: as instances of
// one shape, or flattened into a batch of the triangles each instance
// places (of the same size classes). Each triangle alone covers its
// square's centre, so that any instance missing or misplaced shows.
TCompiledScene Grid(int w, int h, bool instanced) {
    const float corners[3][2] = {{-0.25f, -0.25f}, {1.5f, -0.25f}, {-0.25f, 1.5f}};
    const auto vertex = [](float x, float y, bool red) {
        return TSceneVertex{{x, y, 0}, {uint8_t(red ? 255 : 0), uint8_t(red ? 0 : 255), 0, 255}};
    };
    TCompiledScene scene;
    TTriangleBatch board;
    for (const auto& c : corners) {
        board.Vertices.push_back(vertex(float(w) + 2 + 2 * c[0], -4 + 2 * c[1], false));
        board.Box.Add(board.Vertices.back().Pos[0], board.Vertices.back().Pos[1], 0);
    }
    board.Indices = {0, 1, 2};
    board.Sizes = {SizeClassOf(3.5f)};
    scene.Triangles.push_back(board);
    TTriangleBatch placed;
    TSceneShape shape;
    TTriangleBatch own;
    for (uint32_t k = 0; k < 3; ++k) {
        own.Vertices.push_back(vertex(corners[k][0], corners[k][1], true));
        own.Indices.push_back(k);
        shape.Extremes.push_back({corners[k][0], corners[k][1], 0});
        shape.Box.Add(corners[k][0], corners[k][1], 0);
    }
    own.Sizes = {SizeClassOf(1.75f)};
    shape.Triangles.push_back(own);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float tx = float(x), ty = float(-1 - y);
            // Every third level (flat on z = 0), so that slices hold both forms.
            const float z = (x + y) % 3 == 0 ? 0.0f : 1.0f;
            shape.Instances.push_back({{{1, 0, 0, tx}, {0, 1, 0, ty}, {0, 0, z, 0}}});
            for (const auto& c : corners) {
                placed.Indices.push_back(uint32_t(placed.Vertices.size()));
                placed.Vertices.push_back(vertex(tx + c[0], ty + c[1], true));
                placed.Box.Add(tx + c[0], ty + c[1], 0);
            }
            placed.Sizes.push_back(own.Sizes[0]);
        }
    if (instanced)
        scene.Shapes.push_back(std::move(shape));
    else
        scene.Triangles.push_back(std::move(placed));
    scene.Box.Add(-1, -double(h) - 1, 0);
    scene.Box.Add(double(w) + 6, 1, 0);
    return scene;
}

TEST_F(RenderTest, AShapeOfManyInstancesLooksAsTheFlattenedScene) {
    // More instances than one step uploads; the first coarse level keeps
    // about every eighth, the next ones fewer.
    constexpr int kWidth = 300, kHeight = 250;
    constexpr int64_t kBudget = 3 + kWidth * kHeight * 3 / 8;
    TFrameSetup frame = FrameOver({-1, 1, kWidth + 7, -kHeight - 1}, kWidth + 8, kHeight + 2);
    TSceneRenderer oneByOne(false);
    oneByOne.OnGLError = [this](const std::string& e) { fErrors += e; };
    for (TSceneDetail detail : {TSceneDetail::Full, TSceneDetail::Coarse, TSceneDetail::Coarsest}) {
        frame.Detail = detail;
        fRenderer->SetScene(Grid(kWidth, kHeight, false), kBudget);
        const QImage flat = RenderQImage(*fRenderer, frame);
        fRenderer->SetScene(Grid(kWidth, kHeight, true), kBudget);
        ASSERT_TRUE(fRenderer->HasCoarseDetail());
        const QImage instanced = RenderQImage(*fRenderer, frame);
        oneByOne.SetScene(Grid(kWidth, kHeight, true), kBudget);
        EXPECT_EQ(instanced, flat) << int(detail);
        EXPECT_EQ(RenderQImage(oneByOne, frame), flat) << int(detail);
        // The last instance (one pixel a unit, the area's corner at -1, 1).
        if (detail == TSceneDetail::Full) EXPECT_TRUE(IsReddish(instanced.pixel(kWidth, kHeight))) << int(detail);
    }
    EXPECT_EQ(fErrors, "");
}

}  // namespace
}  // namespace tk3d::test
