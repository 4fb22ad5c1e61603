// A bitmap picture drawn as the 3D view draws it: the texture shows the
// bitmap upright on the picture's rectangle, in its own colours when the
// picture's colour is white.
#include <QImage>
#include <cstdlib>

#include "RenderFixture.h"
#include "WritePictures.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"

namespace tk3d::test {
namespace {

bool Near(QRgb c, uint32_t rgb) {
    return std::abs(qRed(c) - int(rgb >> 16)) < 24 && std::abs(qGreen(c) - int((rgb >> 8) & 0xFF)) < 24 &&
           std::abs(qBlue(c) - int(rgb & 0xFF)) < 24;
}

class PictureRender : public RenderTest {};

TEST_F(PictureRender, BitmapLiesUprightOnItsRectangle) {
    ResetGlobalState();
    // Quadrants, rows from the bottom: red, green below; blue, yellow above.
    const uint32_t quadrant[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFF00}};
    tk3dw::WPicture p;
    p.kind = tk3dw::WPicture::Bitmap;
    p.color = 0xFFFFFF;
    p.stateFlags = 8;
    p.sizeX = 400;
    p.sizeY = -400;  // hangs below its position
    p.data = tk3dw::BmpFile(
        {.width = 2, .height = 2, .bits = 24, .pixel = [&](int32_t x, int32_t y) { return quadrant[y][x]; }});
    tk3dw::WDocument d;
    d.objects = {tk3dw::PictureWriter(p)};
    auto doc = LoadLayoutFromMemory(tk3dw::LayoutFile(d), "picture.tkl");
    TViewParams v;
    v.ViewWidth = 600;
    v.ViewHeight = 600;
    TFrameSetup f;
    f.View = SetupView(v, DocumentExtent(*doc));
    f.Width = 600;
    f.Height = 600;
    ViewScale = f.View.ViewScale;
    fRenderer->SetScene(CompileDocument(*doc, true));
    const QImage image = RenderQImage(*fRenderer, f);
    const TPixelBox box = NonWhiteBox(image);
    ASSERT_FALSE(box.Empty());
    const int qx = (box.Right - box.Left) / 4, qy = (box.Bottom - box.Top) / 4;
    EXPECT_TRUE(Near(image.pixel(box.Left + qx, box.Top + qy), quadrant[1][0]));
    EXPECT_TRUE(Near(image.pixel(box.Right - qx, box.Top + qy), quadrant[1][1]));
    EXPECT_TRUE(Near(image.pixel(box.Left + qx, box.Bottom - qy), quadrant[0][0]));
    EXPECT_TRUE(Near(image.pixel(box.Right - qx, box.Bottom - qy), quadrant[0][1]));
    EXPECT_EQ(fErrors, "");
    ResetGlobalState();
}

}  // namespace
}  // namespace tk3d::test
