// Shapes drawn as instances look as the flattened scene does, whether the
// context draws all instances of a batch in one call or one by one, filled,
// outlined or shaded; a coarse frame leaves out the small instances.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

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

// A pyramid of 60 units (four filled sides over a base outlined as lines).
std::shared_ptr<const TGLList> Pyramid() {
    GL g;
    g.Begin(GL::TRIANGLE_FAN);
    g.Vertex(0, 0, 40);
    for (auto [x, y] : {std::pair{-30, -30}, {30, -30}, {30, 30}, {-30, 30}, {-30, -30}}) g.Vertex(x, y, 0);
    g.End();
    g.PolygonMode(GL::FRONT_AND_BACK, GL::LINE);
    g.Begin(GL::QUADS);
    for (auto [x, y] : {std::pair{-32, -32}, {32, -32}, {32, 32}, {-32, 32}}) g.Vertex(x, y, 1);
    g.End();
    g.PolygonMode(GL::FRONT_AND_BACK, GL::FILL);
    return std::make_shared<const TGLList>(g.TakeList());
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

}  // namespace
}  // namespace tk3d::test
