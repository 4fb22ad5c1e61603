// Face batches and instances that go up in a compact form (positions of
// one colour, strips, level instances without their third row) draw the
// pixels their full form draws.
#include <QImage>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "RenderFixture.h"
#include "TrackLayout.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"
#include "obj3d/GLTools.h"
#include "obj3d/TriangleStrips.h"

namespace tk3d::test {
namespace {

// Each corner of a triangle batch becomes a vertex of its own, and one
// more vertex that no triangle uses has a colour of its own: no batch is
// of one colour or continues a triangle in the next any more, the
// triangles stay.
TCompiledScene InFullForm(TCompiledScene scene) {
    for (TTriangleBatch& b : scene.Triangles) {
        TTriangleBatch full = b;
        full.Vertices.clear();
        full.Tex.clear();
        for (uint32_t& i : full.Indices) {
            full.Vertices.push_back(b.Vertices[i]);
            if (!b.Tex.empty()) full.Tex.push_back(b.Tex[i]);
            i = uint32_t(full.Vertices.size() - 1);
        }
        full.Vertices.push_back({{0, 0, 0}, {1, 2, 3, 4}});
        if (!full.Tex.empty()) full.Tex.push_back({0, 0});
        b = std::move(full);
    }
    return scene;
}

// Batches that go up as positions of one colour, and as strips.
int OneColourBatches(const TCompiledScene& scene) {
    int n = 0;
    uint8_t color[4];
    for (const TTriangleBatch& b : scene.Triangles) n += b.OneColour(color) ? 1 : 0;
    return n;
}

int StripBatches(const TCompiledScene& scene) {
    int n = 0;
    for (const TTriangleBatch& b : scene.Triangles)
        n += StripPays(TriangleStripLength(b.Indices), b.Indices.size()) ? 1 : 0;
    return n;
}

TEST_F(RenderTest, CompactFacesDrawWhatTheirFullFormDraws) {
    // Track of many colours, and a layout with a terrain beside tracks of
    // one colour; in full and coarse frames (a budget that cuts), flat and
    // shaded.
    std::vector<std::unique_ptr<TRailList>> docs;
    docs.push_back(LoadLayoutFromMemory(tk3dw::TrackLayoutFile(true, true), "tracks.tkl"));
    docs.push_back(LoadLayout(std::string(TK3D_BASELINE_DIR) + "/demo.tkl"));
    int oneColour = 0, strips = 0;
    for (const auto& doc : docs) {
        ASSERT_TRUE(doc);
        for (const double rotX : {0.0, 55.0})
            for (const bool shaded : {false, true})
                for (const TSceneDetail detail : {TSceneDetail::Full, TSceneDetail::Coarse}) {
                    SCOPED_TRACE(testing::Message() << rotX << " " << shaded << " " << int(detail));
                    TFrameSetup f = FrameOf(DocumentExtent(*doc), 800, 600, rotX);
                    f.Shaded = shaded;
                    f.Detail = detail;
                    ViewScale = f.View.ViewScale;
                    const TCompiledScene compact = CompileDocument(*doc, true);
                    oneColour += OneColourBatches(compact);
                    strips += StripBatches(compact);
                    const TCompiledScene full = InFullForm(compact);
                    ASSERT_EQ(OneColourBatches(full), 0);
                    ASSERT_EQ(StripBatches(full), 0);
                    EXPECT_LE(compact.VertexBytes(), full.VertexBytes());
                    fRenderer->SetScene(compact, 2000);
                    const QImage a = RenderQImage(*fRenderer, f);
                    fRenderer->SetScene(full, 2000);
                    const QImage b = RenderQImage(*fRenderer, f);
                    EXPECT_FALSE(NonWhiteBox(a).Empty());
                    EXPECT_EQ(Differing(a, b), 0);
                }
    }
    EXPECT_GT(oneColour, 0);
    EXPECT_GT(strips, 0);
    EXPECT_EQ(fErrors, "");
}

// Pyramids in a row over (0, 0)..(1000, -500): squashed level at heights
// of their own (level instances) between upright and tilted ones, the
// level ones in runs, overlapping and alone; and placements a hostile
// file could give (not finite, huge).
TCompiledScene Pyramids() {
    const auto pyramid = Pyramid(3);
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    GL gl;
    SetGLColor(gl, 0x0000FF);
    for (int i = 0; i < 14; ++i) {
        const bool level = i % 4 != 1;
        gl.PushMatrix();
        gl.Translated(60 + 60 * i, -250 + 20 * (i % 3), level ? 2 + i : 0);
        gl.Rotated(10 * i, 0, 0, 1);
        if (level)
            gl.Scaled(1, 1, 0);
        else
            gl.Rotated(20 * i, 1, 0, 0);
        gl.CallList(pyramid);
        gl.PopMatrix();
    }
    for (const double bad : {kNaN, 1e30, -1e30}) {
        gl.PushMatrix();
        gl.Translated(500, -250, bad);
        gl.Scaled(1, 1, 0);
        gl.CallList(pyramid);
        gl.PopMatrix();
    }
    TSceneCompiler compiler(kMaxSceneBytes, TInstancing::Shapes);
    compiler.Add(gl.List());
    return compiler.Finish();
}

TEST_F(RenderTest, LevelInstancesDrawWhatTheirFullRowsDraw) {
    const TCompiledScene scene = Pyramids();
    int64_t level = 0;
    for (const TSceneShape& s : scene.Shapes)
        for (const TShapeInstance& at : s.Instances) level += at.IsLevel() ? 1 : 0;
    ASSERT_GT(level, 3);
    ASSERT_LT(level, scene.InstanceCount());
    // Drawn one by one, every instance sets its full rows.
    TSceneRenderer oneByOne(false);
    oneByOne.OnGLError = [this](const std::string& e) { fErrors += e; };
    for (const bool shaded : {false, true})
        for (const double rotX : {0.0, 300.0})
            for (const TSceneDetail detail : {TSceneDetail::Full, TSceneDetail::Coarse}) {
                SCOPED_TRACE(testing::Message() << shaded << " " << rotX << " " << int(detail));
                TFrameSetup f = FrameOver({0, 0, 1000, -500}, 400, 200, 100, rotX);
                f.Shaded = shaded;
                f.Detail = detail;
                // A budget of a few pyramids: the coarse frame keeps some.
                fRenderer->SetScene(scene, 40);
                oneByOne.SetScene(scene, 40);
                const QImage together = RenderQImage(*fRenderer, f);
                EXPECT_FALSE(NonWhiteBox(together).Empty());
                EXPECT_EQ(Differing(together, RenderQImage(oneByOne, f)), 0);
            }
    EXPECT_EQ(fErrors, "");
}

}  // namespace
}  // namespace tk3d::test
