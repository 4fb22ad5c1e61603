// Shapes and the overhead line drawn as the 3D view draws them: filled
// shapes face the viewer from above and below, and the wires appear only
// while the catenary is shown.
#include <QImage>
#include <cstdlib>

#include "DrawableLayouts.h"
#include "RenderFixture.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"

namespace tk3d::test {
namespace {

class DrawablesRender : public RenderTest {
protected:
    QImage Render(const tk3dw::WDocument& d, double rotX = 0, bool catenary = true) {
        auto doc = LoadLayoutFromMemory(tk3dw::LayoutFile(d), "drawables.tkl");
        GlobalSettings.SetShowCatenary(catenary);
        return RenderOverview(*doc, rotX);
    }
    static int Count(const QImage& img, bool (*pred)(QRgb)) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += pred(img.pixel(x, y));
        return n;
    }
};

// The fixture's fill colour 0x40C040.
bool IsFillGreen(QRgb c) {
    return std::abs(qRed(c) - 0x40) < 24 && std::abs(qGreen(c) - 0xC0) < 24 && std::abs(qBlue(c) - 0x40) < 24;
}

TEST_F(DrawablesRender, FilledShapesFaceTheViewerFromAboveAndBelow) {
    const tk3dw::WDocument d = tk3dw::DrawablesDocument();
    const int above = Count(Render(d), IsFillGreen);
    EXPECT_GT(above, 20000);
    EXPECT_GT(Count(Render(d, 180), IsFillGreen), above / 2);
    EXPECT_EQ(fErrors, "");
}

// The fixture's wire colour 0xC00000 (red).
bool IsWireRed(QRgb c) { return qRed(c) > 150 && qGreen(c) < 60 && qBlue(c) < 60; }

TEST_F(DrawablesRender, WiresShowWithTheCatenary) {
    const tk3dw::WDocument d = tk3dw::CatenaryDocument();
    EXPECT_GT(Count(Render(d, 40), IsWireRed), 200);
    EXPECT_EQ(Count(Render(d, 40, false), IsWireRed), 0);
    EXPECT_EQ(fErrors, "");
}

}  // namespace
}  // namespace tk3d::test
