#include "PictureLayout.h"

#include "PictureLayouts.h"
#include "TrackPlan.h"
#include "WritePictures.h"

namespace tk3d::gen {

namespace {

// White, so that the texture shows its own colours (it is multiplied by
// the object's colour).
tk3dw::WPicture Picture(tk3dw::WPicture::Kind kind, double x, double y, int32_t w, int32_t h,
                        std::vector<uint8_t> data, int32_t number) {
    tk3dw::WPicture p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.sizeX = w;
    p.sizeY = -h;  // the picture hangs below its position, as the planner places it
    p.color = 0x00FFFFFF;
    p.lineWidth = 1;
    p.number = number;
    p.data = std::move(data);
    return p;
}

}  // namespace

std::vector<uint8_t> PicturesLayoutFile() {
    using tk3dw::WPicture;
    tk3dw::WPicture bitmap = Picture(WPicture::Bitmap, 0, 0, 600, 400, tk3dw::LandscapeBitmap(300, 200), 1);
    bitmap.name = "Landschaft.bmp";
    tk3dw::WPicture sign = Picture(WPicture::Metafile, 700, -400, 300, 100, tk3dw::SignMetafile(), 3);
    sign.height = 40;  // a sign above the board
    // An embedded document shows its frame only: black, to be seen.
    tk3dw::WPicture document = Picture(WPicture::Ole, 0, -450, 300, 200, std::vector<uint8_t>(64, 0xD0), 4);
    document.color = 0;
    const std::vector<tk3dw::WObjectWriter> pictures = {
        tk3dw::PictureWriter(bitmap),
        tk3dw::PictureWriter(Picture(WPicture::Metafile, 700, 0, 500, 300, tk3dw::StationPlanMetafile(), 2)),
        tk3dw::PictureWriter(sign),
        tk3dw::PictureWriter(document),
    };
    return PlanFile(TTrackPlan(), TPlanLook{.LayerNames = {{0, "Bilder"}}}, pictures);
}

std::vector<tk3dw::WObjectWriter> DemoPictures() {
    return {tk3dw::PictureWriter(
        Picture(tk3dw::WPicture::Metafile, 2150, -850, 1000, 600, tk3dw::StationPlanMetafile(), 100000))};
}

}  // namespace tk3d::gen
