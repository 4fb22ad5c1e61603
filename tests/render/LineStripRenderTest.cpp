// Lines drawn from their strips give the pixels their segments give drawn
// one by one, with the repeats the compiler leaves out drawn again and
// every vertex with a colour of its own; and
// strips a hostile scene bends draw without reading beyond their buffers.
#include <QImage>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "TrackLayout.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"
#include "obj3d/LineStrips.h"

namespace tk3d::test {
namespace {

// Every segment a strip of its own, as two vertices a segment stored them;
// thin ones twice over, as the curves drew their rails again as edges; and
// one more segment far out of view in a colour of its own, so that no
// batch goes up as positions of one colour.
TLineBatch OneByOne(const TLineBatch& b) {
    TLineBatch out{b.Width, b.Sides, {}, b.Box};
    const TLineSegments s = SegmentsOf(b);
    const int passes = IsThinLine(b.Width) ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (size_t k = 0; 2 * k + 1 < s.Vertices.size(); ++k) {
            if (b.OneSided()) {
                TSceneVertex corner{};
                for (int i = 0; i < 3; ++i) corner.Pos[i] = s.Faces[k].Pos[i];
                AppendOutlineSegment(out, s.Vertices[2 * k], s.Vertices[2 * k + 1], corner, false);
            } else {
                AppendPolyline(out, &s.Vertices[2 * k], 2, false);
            }
        }
    const TSceneVertex away[3] = {{{-1e7f, 1e7f, 0}, {1, 2, 3, 255}}, {{-2e7f, 1e7f, 0}, {1, 2, 3, 255}},
                                  {{-2e7f, 2e7f, 0}, {1, 2, 3, 255}}};
    if (b.OneSided())
        AppendOutlineSegment(out, away[0], away[1], away[2], false);
    else
        AppendPolyline(out, away, 2, false);
    return out;
}

TEST_F(RenderTest, StripsDrawWhatTheirSegmentsDrawOneByOne) {
    // Track of many colours, and a layout whose terrain outlines and rails
    // have one colour a batch.
    std::vector<std::unique_ptr<TRailList>> docs;
    docs.push_back(LoadLayoutFromMemory(tk3dw::TrackLayoutFile(true, true), "tracks.tkl"));
    docs.push_back(LoadLayout(std::string(TK3D_BASELINE_DIR) + "/demo.tkl"));
    for (const auto& doc : docs)
        for (const double rotX : {0.0, 55.0}) {
            ASSERT_TRUE(doc);
            SCOPED_TRACE(rotX);
            const TFrameSetup f = FrameOf(DocumentExtent(*doc), 800, 600, rotX);
            ViewScale = f.View.ViewScale;
            TCompiledScene strips = CompileDocument(*doc, true);
            TCompiledScene segments = strips;
            for (TLineBatch& b : segments.Lines) b = OneByOne(b);
            fRenderer->SetScene(strips);
            const QImage a = RenderQImage(*fRenderer, f);
            fRenderer->SetScene(segments);
            const QImage b = RenderQImage(*fRenderer, f);
            EXPECT_FALSE(NonWhiteBox(a).Empty());
            EXPECT_EQ(Differing(a, b), 0);
        }
    EXPECT_EQ(fErrors, "");
}

TEST_F(RenderTest, OutlinesOfOneSideDrawFromTheirTablesWhatTheSameLinesOfBothSidesDraw) {
    // A terrain of triangles in colours of every byte value, with more
    // distinct corners than one table holds: its outlines of the side the
    // view sees draw the pixels of the same segments of both sides, those
    // of the other side nothing.
    constexpr int kSize = 280;
    const auto corner = [](int x, int y) {
        return TSceneVertex{{float(x), float(-y), 0},
                            {uint8_t(x * 7), uint8_t(y * 13), uint8_t((x + y) * 29), uint8_t(255 - x % 3)}};
    };
    TCompiledScene both;
    both.Lines.push_back({1, GL::FRONT_AND_BACK, {}, {}});
    TLineBatch outlines{1, GL::FRONT, {}, {}};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const TSceneVertex t[3] = {corner(x, y), corner(x, y + 1), corner(x + 1, y)};
            for (int k = 0; k < 3; ++k) {
                AppendOutlineSegment(outlines, t[k], t[(k + 1) % 3], t[(k + 2) % 3]);
                const TSceneVertex edge[2] = {t[k], t[(k + 1) % 3]};
                AppendPolyline(both.Lines[0], edge, 2, false);
            }
        }
    both.Box.Add(0, -kSize, 0);
    both.Box.Add(kSize, 0, 0);
    const TFrameSetup f = FrameOver({0, 0, kSize, -kSize}, 700, 700);
    fRenderer->SetScene(both);
    const QImage expected = RenderQImage(*fRenderer, f);
    int same = 0;
    for (const uint32_t sides : {GL::FRONT, GL::BACK}) {
        SCOPED_TRACE(sides);
        TCompiledScene sided = both;
        sided.Lines[0] = outlines;
        sided.Lines[0].Sides = sides;
        fRenderer->SetScene(sided);
        const QImage image = RenderQImage(*fRenderer, f);
        if (NonWhiteBox(image).Empty()) continue;
        EXPECT_EQ(Differing(image, expected), 0);
        ++same;
    }
    EXPECT_EQ(same, 1);
    EXPECT_EQ(fErrors, "");
}

TEST_F(RenderTest, BentStripsDrawWithoutReadingBeyondTheirBuffers) {
    // Scenes a compiler would not make: strips without their last break,
    // a lone vertex, breaks alone, not-a-number and huge coordinates, thin
    // and wide, of both sides and of one.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const TSceneVertex a{{100, -100, 0}, {0, 0, 0, 255}}, b{{900, -400, 0}, {0, 0, 0, 255}};
    const TSceneVertex c{{500, -50, 0}, {0, 0, 0, 255}}, nan{{kNaN, 0, 0}, {0, 0, 0, 255}};
    const TSceneVertex huge{{3e38f, -3e38f, 0}, {0, 0, 0, 255}};
    const std::vector<std::vector<TSceneVertex>> bent = {
        {},
        {a},
        {kLineBreak},
        {kLineBreak, kLineBreak, kLineBreak},
        {a, b},
        {a, b, c},
        {kLineBreak, a},
        {a, nan, b, kLineBreak},
        {a, huge, c, b, kLineBreak},
    };
    TFrameSetup f = FrameOver({0, 0, 1000, -500}, 200, 100);
    for (const float width : {1.0f, 4.0f})
        for (const uint32_t sides : {GL::FRONT_AND_BACK, GL::FRONT}) {
            TCompiledScene scene;
            for (const auto& v : bent) scene.Lines.push_back({width, sides, v, {}});
            scene.Box.Add(0, -500, 0);
            scene.Box.Add(1000, 0, 0);
            fRenderer->SetScene(scene);
            f.Detail = TSceneDetail::Full;
            RenderQImage(*fRenderer, f);
            // The coarse copies of lines beyond a small budget too.
            fRenderer->SetScene(scene, kCoarseSceneVertices, 1);
            for (const TSceneDetail detail : {TSceneDetail::Coarse, TSceneDetail::Coarsest}) {
                f.Detail = detail;
                RenderQImage(*fRenderer, f);
            }
        }
    EXPECT_EQ(fErrors, "");
}

}  // namespace
}  // namespace tk3d::test
