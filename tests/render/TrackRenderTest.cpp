// The sectional-track fixture layout drawn as the 3D view draws it: ties
// and ballast beds appear with their switches, and the solid parts face the
// viewer from above and from below.
#include <QImage>
#include <cstdlib>

#include "RenderFixture.h"
#include "TrackLayout.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"

namespace tk3d::test {
namespace {

bool Near(QRgb c, int r, int g, int b) {
    return std::abs(qRed(c) - r) < 24 && std::abs(qGreen(c) - g) < 24 && std::abs(qBlue(c) - b) < 24;
}

class TrackRender : public RenderTest {
protected:
    QImage Render(bool ties, bool ballast, double rotX = 0) {
        auto doc = LoadLayoutFromMemory(tk3dw::TrackLayoutFile(ties, ballast), "tracks.tkl");
        return RenderOverview(*doc, rotX);
    }
    // Pixels of the tie colour (0x004080) and of the band and bed (0xC0C0C0).
    static int Count(const QImage& img, int r, int g, int b) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += Near(img.pixel(x, y), r, g, b);
        return n;
    }
    static int Ties(const QImage& img) { return Count(img, 0x80, 0x40, 0x00); }
    static int Grey(const QImage& img) { return Count(img, 0xC0, 0xC0, 0xC0); }
};

TEST_F(TrackRender, TiesAppearWithTheirSwitch) {
    const QImage plain = Render(false, false);
    const QImage tied = Render(true, false);
    EXPECT_EQ(Ties(plain), 0);
    EXPECT_GT(Ties(tied), 2000);
    // The ties cover part of the band.
    EXPECT_LT(Grey(tied), Grey(plain));
    EXPECT_EQ(fErrors, "");
}

TEST_F(TrackRender, BallastBedsWidenTheTrackAndFaceTheViewer) {
    const int band = Grey(Render(false, false));
    const int bed = Grey(Render(false, true));
    // 5 mm of bed beside a 30 mm band on both sides, less the bed's edge lines.
    EXPECT_GT(bed, band * 11 / 10);
    // Seen from below, the culled band leaves the bed's bottom in view.
    EXPECT_GT(Grey(Render(false, true, 180)), band);
    EXPECT_EQ(fErrors, "");
}

// Ties of the tie colour in a flattened scene: two triangles each.
int64_t FlatTies(const TCompiledScene& flat) {
    int64_t triangles = 0;
    for (const TTriangleBatch& b : flat.Triangles)
        for (size_t i = 0; i + 2 < b.Indices.size(); i += 3) {
            const uint8_t* c = b.Vertices[b.Indices[i]].Color;
            triangles += c[0] == 0x80 && c[1] == 0x40 && c[2] == 0x00;
        }
    return triangles / 2;
}

TEST_F(TrackRender, TiesAreInstancesThatLookAsDrawnOneByOne) {
    auto doc = LoadLayoutFromMemory(tk3dw::TrackLayoutFile(true, false), "tracks.tkl");
    const TFrameSetup f = FrameOf(DocumentExtent(*doc), 800, 600, 300);
    ViewScale = f.View.ViewScale;
    const auto compile = [&](TInstancing instancing) {
        return CompileDocument(*doc, true, 2048, kMaxSceneBytes, nullptr, instancing);
    };
    const TCompiledScene flat = compile(TInstancing::Off), instanced = compile(TInstancing::Shapes);
    const int64_t ties = FlatTies(flat);
    ASSERT_GT(ties, 100);
    // The first tie of each colour and culling is drawn in place; every
    // other one is an instance, and none is left in the batches.
    EXPECT_EQ(FlatTies(instanced), 1);
    EXPECT_EQ(instanced.InstanceCount(), ties - 1);
    EXPECT_EQ(instanced.TriangleCount(), flat.TriangleCount());
    EXPECT_LT(instanced.VertexBytes(), flat.VertexBytes());
    // Ties of level track and of the rising branch: instances of both
    // forms their rows go up in.
    int64_t level = 0;
    for (const TSceneShape& s : instanced.Shapes)
        for (const TShapeInstance& at : s.Instances) level += at.IsLevel() ? 1 : 0;
    EXPECT_GT(level, 0);
    EXPECT_LT(level, instanced.InstanceCount());

    fRenderer->SetScene(compile(TInstancing::Shapes));
    const QImage together = RenderQImage(*fRenderer, f);
    TSceneRenderer oneByOne(false);
    oneByOne.OnGLError = [this](const std::string& e) { fErrors += e; };
    oneByOne.SetScene(compile(TInstancing::Shapes));
    EXPECT_EQ(Differing(together, RenderQImage(oneByOne, f)), 0);
    fRenderer->SetScene(compile(TInstancing::Off));
    EXPECT_EQ(Differing(together, RenderQImage(*fRenderer, f)), 0);
    EXPECT_GT(Ties(together), 2000);
    EXPECT_EQ(fErrors, "");
}

}  // namespace
}  // namespace tk3d::test
