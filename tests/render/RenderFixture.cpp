/*
 * Shared ground for the render tests: one EGL context for the whole process, a new scene renderer
 * for each test, frame set-ups built from scene extents, and pixel checks on the resulting
 * QImages. SetUp resets the global state and makes the shared context current before it creates
 * the renderer, and every GL error the renderer reports is appended to fErrors, which tests
 * compare with the empty string. Images come from RenderToImage and are handed to Qt by ToQImage.
 */
#include "RenderFixture.h"

#include <utility>

#include "OffscreenRender.h"
#include "QtImage.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"
#include "obj3d/GL.h"

namespace tk3d::test {

// Created by the first suite that sets up and never released, because TearDownTestSuite leaves it
// alone; every later suite reuses it.
std::unique_ptr<TEglContext> RenderTest::sContext;

void RenderTest::SetUpTestSuite() {
    if (!sContext) sContext = std::make_unique<TEglContext>();
}

void RenderTest::TearDownTestSuite() {}

QImage RenderQImage(TSceneRenderer& renderer, const TFrameSetup& frame, int32_t maxTile) {
    return ToQImage(RenderToImage(renderer, frame, maxTile));
}

TFrameSetup FrameOf(const TSceneExtent& extent, int32_t width, int32_t height, double rotX) {
    TViewParams v;
    v.ViewWidth = width;
    v.ViewHeight = height;
    v.RotX = rotX;
    TFrameSetup f;
    f.View = SetupView(v, extent);
    f.Width = width;
    f.Height = height;
    return f;
}

TFrameSetup FrameOver(const TRect& area, int32_t width, int32_t height, double top, double rotX) {
    TSceneExtent e;
    e.Exact = e.FromOrigin = area;
    e.Top = top;
    return FrameOf(e, width, height, rotX);
}

// The global ViewScale is taken from the view before the scene is compiled, in the same order
// PictureRenderTest uses.
QImage RenderTest::RenderOverview(TRailList& doc, double rotX) {
    const TFrameSetup f = FrameOf(DocumentExtent(doc), 800, 600, rotX);
    ViewScale = f.View.ViewScale;
    fRenderer->SetScene(CompileDocument(doc, true));
    return RenderQImage(*fRenderer, f);
}

void RenderTest::SetUp() {
    ResetGlobalState();
    sContext->MakeCurrent();
    fRenderer = std::make_unique<TSceneRenderer>();
    fRenderer->OnGLError = [this](const std::string& m) { fErrors += m; };
}

// Counts over a's size, so b must be at least as large as a.
int Differing(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

bool IsWhite(QRgb c) { return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255; }
bool IsReddish(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }
bool IsBlackish(QRgb c) { return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60; }

// A wholly white image gives the default box, whose Empty() the callers test; the first non-white
// pixel seeds the box and later ones only widen it, with Right and Bottom inclusive.
TPixelBox NonWhiteBox(const QImage& image) {
    TPixelBox b;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (IsWhite(image.pixel(x, y))) continue;
            if (b.Empty()) {
                b = {x, y, x, y};
                continue;
            }
            b.Left = std::min(b.Left, x);
            b.Right = std::max(b.Right, x);
            b.Top = std::min(b.Top, y);
            b.Bottom = std::max(b.Bottom, y);
        }
    return b;
}

// Looks in the square of side 2 * radius + 1 around (x, y), skips positions outside the image and
// stops at the first match.
bool AnyNear(const QImage& image, int x, int y, int radius, bool (*pred)(QRgb)) {
    for (int yy = y - radius; yy <= y + radius; ++yy)
        for (int xx = x - radius; xx <= x + radius; ++xx)
            if (xx >= 0 && yy >= 0 && xx < image.width() && yy < image.height() && pred(image.pixel(xx, yy)))
                return true;
    return false;
}

// A fan from the apex (0, 0, 40) over the 60 mm base at height 0, whose fifth vertex repeats the
// first to close the fourth side. A 64 mm square outline at height 1 follows in line mode. The
// fill mode is set back afterwards, and the line width is only recorded when it is not 1.
std::shared_ptr<const TGLList> Pyramid(float lineWidth) {
    GL g;
    g.Begin(GL::TRIANGLE_FAN);
    g.Vertex(0, 0, 40);
    for (auto [x, y] : {std::pair{-30, -30}, {30, -30}, {30, 30}, {-30, 30}, {-30, -30}}) g.Vertex(x, y, 0);
    g.End();
    if (lineWidth != 1) g.LineWidth(lineWidth);
    g.PolygonMode(GL::FRONT_AND_BACK, GL::LINE);
    g.Begin(GL::QUADS);
    for (auto [x, y] : {std::pair{-32, -32}, {32, -32}, {32, 32}, {-32, 32}}) g.Vertex(x, y, 1);
    g.End();
    g.PolygonMode(GL::FRONT_AND_BACK, GL::FILL);
    return std::make_shared<const TGLList>(g.TakeList());
}

}  // namespace tk3d::test
