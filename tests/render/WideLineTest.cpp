// Lines and points wider than a pixel are quads of our own: they must keep
// the widths GL's aliased lines had (rails depend on them), close the
// joints of curves made of short segments, and lie on the faces they
// outline from every side.
#include <QImage>
#include <cmath>
#include <numbers>

#include "RenderFixture.h"
#include "layoutfile/GlobalState.h"
#include "obj3d/GLTools.h"

namespace tk3d::test {
namespace {

constexpr int kW = 200, kH = 100;

TFrameSetup Frame(double rotX = 0, double rotY = 0, double rotZ = 0) {
    TViewParams v;
    v.ViewWidth = kW;
    v.ViewHeight = kH;
    v.RotX = rotX;
    v.RotY = rotY;
    v.RotZ = rotZ;
    TSceneExtent e;
    e.Exact = e.FromOrigin = {0, 0, 1000, -500};
    TFrameSetup f;
    f.View = SetupView(v, e);
    f.Width = kW;
    f.Height = kH;
    return f;
}

// The pixel a layout point lands on.
QPoint PixelOf(const TFrameSetup& f, double x, double y, double z) {
    const TDPoint p = (f.View.Projection.Matrix() * f.View.Scene).TransformPoint({x, y, z});
    return {int(std::floor((p.X + 1) / 2 * kW)), int(std::floor((1 - p.Y) / 2 * kH))};
}

int DarkInColumn(const QImage& img, int x, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) n += IsBlackish(img.pixel(x, y));
    return n;
}

int DarkInRow(const QImage& img, int y, int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x) n += IsBlackish(img.pixel(x, y));
    return n;
}

TEST_F(RenderTest, WideLinesAndPointsKeepTheAliasedWidthsOfGL) {
    // Widths as GL drew them: whole pixels, halves rounded up for lines and
    // down for points, measured across the major axis.
    struct TCase {
        float Requested;
        int Line;
        int Point;
    };
    const TCase cases[] = {{1, 1, 1}, {1.4f, 1, 1}, {1.6f, 2, 2}, {2.5f, 3, 2},
                           {3.5f, 4, 3}, {4, 4, 4}, {7.3f, 7, 7}};
    for (const TCase& c : cases) {
        GL gl;
        SetGLColor(gl, 0);
        gl.LineWidth(c.Requested);
        gl.Begin(GL::LINES);
        gl.Vertex(100, -100, 0);  // nearly horizontal
        gl.Vertex(900, -110, 0);
        gl.Vertex(700, -150, 0);  // steep: widened sideways
        gl.Vertex(760, -450, 0);
        gl.End();
        gl.PointSize(c.Requested);
        gl.Begin(GL::POINTS);
        gl.Vertex(250, -350, 0);
        gl.End();
        fRenderer->SetScene(CompileScene(gl.List()));
        const QImage img = RenderQImage(*fRenderer, Frame());
        EXPECT_EQ(DarkInColumn(img, 100, 0, 40), c.Line) << c.Requested;
        EXPECT_EQ(DarkInRow(img, 60, 130, 170), c.Line) << c.Requested;
        int point = 0;
        for (int y = 60; y < 80; ++y) point += DarkInRow(img, y, 40, 60);
        EXPECT_EQ(point, c.Point * c.Point) << c.Requested;
    }
    EXPECT_EQ(fErrors, "");
}

TEST_F(RenderTest, CurvesOfShortSegmentsShowNoGapsAtTheirJoints) {
    // A circle of 5-degree chords, 8 pixels wide: every direction meets
    // every other axis, and the band along the circle is dark throughout.
    const double cx = 500, cy = -250, r = 200;
    GL gl;
    SetGLColor(gl, 0);
    gl.LineWidth(8);
    gl.Begin(GL::LINE_LOOP);
    for (int i = 0; i < 72; ++i) {
        const double a = i * std::numbers::pi / 36;
        gl.Vertex(cx + r * std::cos(a), cy + r * std::sin(a), 0);
    }
    gl.End();
    fRenderer->SetScene(CompileScene(gl.List()));
    const TFrameSetup f = Frame();
    const QImage img = RenderQImage(*fRenderer, f);
    // Across the major axis the band is 8 pixels; along the radius at 45
    // degrees it is 8 cos 45 = 5.7: the middle 4 pixels are dark everywhere.
    const double pixel = 1000.0 / kW;
    int gaps = 0;
    for (int step = 0; step < 720; ++step) {
        const double a = step * std::numbers::pi / 360;
        for (double d : {-2.0, -1.0, 0.0, 1.0, 2.0}) {
            const QPoint p = PixelOf(f, cx + (r + d * pixel) * std::cos(a), cy + (r + d * pixel) * std::sin(a), 0);
            gaps += !IsBlackish(img.pixel(p));
        }
    }
    EXPECT_EQ(gaps, 0);
    EXPECT_EQ(fErrors, "");
}

bool IsOutline(QRgb c) { return qBlue(c) > 200 && qRed(c) < 80 && qGreen(c) < 80; }

TEST_F(RenderTest, AnOutlineLiesOnItsOwnFillFromEveryAngle) {
    // A filled disk with its rim and spokes drawn on it at the same height,
    // as shapes draw themselves: the spokes show from above and at a tilt.
    const double cx = 500, cy = -250, r = 200, z = 30;
    GL gl;
    SetGLColor(gl, 0x00C000);
    gl.Begin(GL::TRIANGLE_FAN);
    gl.Vertex(cx, cy, z);
    for (int i = 0; i <= 16; ++i)
        gl.Vertex(cx + r * std::cos(i * std::numbers::pi / 8), cy + r * std::sin(i * std::numbers::pi / 8), z);
    gl.End();
    SetGLColor(gl, 0xFF0000);
    for (float width : {1.0f, 3.0f}) {
        gl.LineWidth(width);
        gl.Begin(GL::LINES);
        for (int i = 0; i < 16; ++i) {
            gl.Vertex(cx, cy, z);
            gl.Vertex(cx + r * std::cos(i * std::numbers::pi / 8), cy + r * std::sin(i * std::numbers::pi / 8), z);
        }
        gl.End();
    }
    fRenderer->SetScene(CompileScene(gl.List()));
    const double angles[][3] = {{0, 0, 0}, {330, 0, 0}, {300, 0, 20}, {0, 0, 45}, {20, 10, 200}, {315, 0, 90}};
    for (const auto& rot : angles) {
        const TFrameSetup f = Frame(rot[0], rot[1], rot[2]);
        const QImage img = RenderQImage(*fRenderer, f);
        int hidden = 0;
        for (int i = 0; i < 16; ++i)
            for (double t : {0.3, 0.5, 0.7}) {
                const double a = i * std::numbers::pi / 8;
                const QPoint p = PixelOf(f, cx + t * r * std::cos(a), cy + t * r * std::sin(a), z);
                hidden += !AnyNear(img, p.x(), p.y(), 1, IsOutline);
            }
        EXPECT_EQ(hidden, 0) << rot[0] << "," << rot[1] << "," << rot[2];
    }
    EXPECT_EQ(fErrors, "");
}

}  // namespace
}  // namespace tk3d::test
