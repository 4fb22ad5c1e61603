// One EGL surfaceless context for every renderer test, and helpers that
// look at rendered images.
#pragma once
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "EglContext.h"
#include "SceneRenderer.h"

namespace tk3d {
class TRailList;
}

namespace tk3d::test {

class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    // The document's scene drawn in an 800 x 600 overview turned by rotX.
    QImage RenderOverview(TRailList& doc, double rotX);
    // GL errors reported during the test (each frame is checked).
    std::string fErrors;
    std::unique_ptr<TSceneRenderer> fRenderer;
    static std::unique_ptr<TEglContext> sContext;
};

// A pyramid of 60 units: four filled sides over a base outlined in lines
// of this width, the fill restored after it.
std::shared_ptr<const TGLList> Pyramid(float lineWidth = 1);

// The frame rendered off-screen (tile by tile with maxTile > 0).
QImage RenderQImage(TSceneRenderer& renderer, const TFrameSetup& frame, int32_t maxTile = 0);

// A frame of the extent in width x height pixels, turned by rotX.
TFrameSetup FrameOf(const TSceneExtent& extent, int32_t width, int32_t height, double rotX = 0);
// The same for the rectangle `area` of the layout with heights up to top.
TFrameSetup FrameOver(const TRect& area, int32_t width, int32_t height, double top = 0, double rotX = 0);

struct TPixelBox {
    int Left = -1, Top = -1, Right = -1, Bottom = -1;
    bool Empty() const { return Left < 0; }
};

// Pixels that differ between two images of the same size.
int Differing(const QImage& a, const QImage& b);
// Bounding box of the pixels that are not white.
TPixelBox NonWhiteBox(const QImage& image);
bool IsWhite(QRgb c);
// Whether a pixel within radius of (x, y) satisfies the predicate.
bool AnyNear(const QImage& image, int x, int y, int radius, bool (*pred)(QRgb));
bool IsReddish(QRgb c);
bool IsBlackish(QRgb c);

}  // namespace tk3d::test
