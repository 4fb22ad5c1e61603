// Lines drawn through the vertices of the faces they lie on give the pixels
// of the same lines drawn from tables of their own: on the faces, partly
// off them, across two face batches and over faces beyond one batch's
// vertices, in full and at every coarse level, uploaded at once or in steps.
#include <QImage>
#include <memory>
#include <string>
#include <utility>

#include "RenderFixture.h"
#include "obj3d/GLTools.h"

namespace tk3d::test {
namespace {

constexpr int kW = 400, kH = 200;

TFrameSetup Frame(double rotX) {
    TSceneExtent e;
    e.Exact = e.FromOrigin = {0, 0, 1000, -500};
    return FrameOf(e, kW, kH, rotX);
}

void Quad(GL& g, double x, double y, double size) {
    g.Begin(GL::QUADS);
    for (auto [dx, dy] : {std::pair{0.0, 0.0}, {size, 0.0}, {size, size}, {0.0, size}})
        g.Vertex(x + dx, y + dy, 0);
    g.End();
}

// Grey faces in two batches (the second culled) with black edges along
// their rows, a strip that leaves them, one that runs from one batch to
// the other, and small quads of their own beyond one batch's vertices,
// each with its lower edge.
TCompiledScene Scene() {
    GL g;
    SetGLColor(g, 0x808080);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) Quad(g, 50 + 40 * x, -450 + 40 * y, 40);
    g.Enable(GL::CULL_FACE);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) Quad(g, 500 + 40 * x, -450 + 40 * y, 40);
    g.Disable(GL::CULL_FACE);
    SetGLColor(g, 0);
    for (int y = 0; y <= 8; y += 2) {
        g.Begin(GL::LINE_STRIP);
        for (int x = 0; x <= 10; ++x) g.Vertex(50 + 40 * x, -450 + 40 * y, 0);
        for (int x = 0; x <= 10; ++x) g.Vertex(500 + 40 * x, -450 + 40 * y, 0);
        g.End();
    }
    g.Begin(GL::LINE_STRIP);
    for (auto [x, y] : {std::pair{50, -130}, {90, -130}, {110, -110}, {130, -130}, {170, -130}}) g.Vertex(x, y, 0);
    g.End();
    for (int k = 0; k < 17000; ++k) {
        const double x = 50 + 0.05 * k;
        SetGLColor(g, 0x808080);
        Quad(g, x, -30, 0.02);
        SetGLColor(g, 0);
        g.Begin(GL::LINES);
        g.Vertex(x, -30, 0);
        g.Vertex(x + 0.02, -30, 0);
        g.End();
    }
    return CompileScene(g.List());
}

TEST_F(RenderTest, LinesDrawnThroughTheirFacesShowThePixelsOfTheirOwnTables) {
    const TCompiledScene onFaces = Scene();
    TCompiledScene ownTables = onFaces;
    for (TTriangleBatch& b : ownTables.Triangles) b.LineSpans.clear();
    ASSERT_LT(onFaces.VertexBytes(), ownTables.VertexBytes());
    struct TBudgets {
        int64_t Faces, Lines;
    };
    // Copies of both kinds, of the faces alone, of the lines alone, none.
    const TBudgets budgets[] = {{100, 100}, {100, kNoCoarseLevels}, {kNoCoarseLevels, 100},
                                {kCoarseSceneVertices, kCoarseLineVertices}};
    constexpr TSceneDetail kDetails[] = {TSceneDetail::Full, TSceneDetail::Coarse, TSceneDetail::Coarser,
                                         TSceneDetail::Coarsest};
    for (const double rotX : {0.0, 50.0})
        for (const TBudgets& b : budgets) {
            SCOPED_TRACE(std::to_string(rotX) + " " + std::to_string(b.Faces) + " " + std::to_string(b.Lines));
            for (const TSceneDetail detail : kDetails) {
                TFrameSetup frame = Frame(rotX);
                frame.Detail = detail;
                fRenderer->SetScene(ownTables, b.Faces, b.Lines);
                const QImage expected = RenderQImage(*fRenderer, frame);
                fRenderer->SetScene(onFaces, b.Faces, b.Lines);
                EXPECT_EQ(Differing(RenderQImage(*fRenderer, frame), expected), 0) << int(detail);
                // Uploaded in steps, one at a time.
                fRenderer->BeginScene(std::make_unique<TCompiledScene>(onFaces), b.Faces, b.Lines);
                while (!fRenderer->SceneComplete()) fRenderer->UploadScene(0);
                EXPECT_EQ(Differing(RenderQImage(*fRenderer, frame), expected), 0) << int(detail);
                if (detail != TSceneDetail::Full) continue;
                // The lines are there: black rows over grey faces.
                int black = 0;
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) black += IsBlackish(expected.pixel(x, y));
                EXPECT_GT(black, 3 * kW);
            }
        }
    EXPECT_EQ(fErrors, "");
}

}  // namespace
}  // namespace tk3d::test
