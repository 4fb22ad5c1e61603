// The shaded view lights filled faces by their direction to a light that
// follows the viewer; flat colours, lines and the switch back stay exact.
#include <QImage>

#include "RenderFixture.h"
#include "FacePrograms.h"
#include "obj3d/GLTools.h"

namespace tk3d::test {
namespace {

constexpr int kGrey = 200;

// Three grey faces seen from above, each 300 x 400 mm: one flat, one rising
// 60 degrees towards +X, one towards -X; a red line over all of them.
TCompiledScene Faces() {
    GL gl;
    SetGLColor(gl, 0xC8C8C8);
    const double rise = 300 * 1.7320508;
    gl.Begin(GL::QUADS);
    // Left and right edge of each face and their heights.
    const double faces[3][4] = {{0, 300, 0, 0}, {400, 700, 0, rise}, {800, 1100, rise, 0}};
    for (const auto& f : faces) {
        gl.Vertex(f[0], -400, f[2]);
        gl.Vertex(f[1], -400, f[3]);
        gl.Vertex(f[1], 0, f[3]);
        gl.Vertex(f[0], 0, f[2]);
    }
    gl.End();
    SetGLColor(gl, 0x0000FF);
    gl.Begin(GL::LINES);
    gl.Vertex(0, -52, 800);
    gl.Vertex(1100, -52, 800);
    gl.End();
    return CompileScene(gl.List());
}

// 300 x 100 pixels on (0, 0)..(1200, -400): a quarter pixel per millimetre.
TFrameSetup TopView(bool shaded) {
    TFrameSetup f = FrameOver({0, 0, 1200, -400}, 300, 100, 1000);
    f.Shaded = shaded;
    return f;
}

bool IsPureRed(QRgb c) { return qRed(c) == 255 && qGreen(c) == 0 && qBlue(c) == 0; }

TEST_F(RenderTest, ShadingLightsFacesByTheirDirectionAndLeavesLinesAlone) {
    fRenderer->SetScene(Faces());
    const QPoint centres[3] = {{37, 70}, {137, 70}, {237, 70}};
    int shaded[3];
    for (const bool on : {false, true, false}) {
        const QImage img = RenderQImage(*fRenderer, TopView(on));
        for (int i = 0; i < 3; ++i) {
            const QRgb c = img.pixel(centres[i]);
            // Grey stays grey: light scales the face's own colour.
            EXPECT_EQ(qRed(c), qGreen(c)) << i;
            EXPECT_EQ(qRed(c), qBlue(c)) << i;
            if (!on) {
                EXPECT_EQ(qRed(c), kGrey) << "flat view, face " << i;
            }
            shaded[i] = qRed(c);
            EXPECT_TRUE(AnyNear(img, centres[i].x(), 13, 2, IsPureRed)) << "line over face " << i;
        }
        if (!on) continue;
        // Facing the viewer keeps most of the colour; turned faces lose more,
        // but never below the ambient share.
        EXPECT_GT(shaded[0], kGrey * 85 / 100);
        EXPECT_LT(shaded[0], kGrey);
        for (int i : {1, 2}) {
            EXPECT_LT(shaded[i], shaded[0] - 10) << i;
            EXPECT_GE(shaded[i], int(kGrey * TFacePrograms::kAmbient) - 2) << i;
        }
        // The light comes from one side: the two slopes differ.
        EXPECT_GT(std::abs(shaded[1] - shaded[2]), 30);
    }
    EXPECT_EQ(fErrors, "");
}

}  // namespace
}  // namespace tk3d::test
