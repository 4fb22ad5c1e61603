// The raster that metafiles are played onto: text masks placed anywhere,
// however far off the canvas, touch only the canvas.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Raster.h"

namespace tk3d {
namespace {

constexpr TRgb8 kWhite{255, 255, 255};
constexpr TRgb8 kRed{255, 0, 0};

int RedPixels(const TRaster& r) {
    int n = 0;
    for (int32_t y = 0; y < r.Height(); ++y)
        for (int32_t x = 0; x < r.Width(); ++x) n += r.Pixel(x, y) == kRed;
    return n;
}

TEST(RasterMask, OnlyThePartOnTheCanvasIsDrawn) {
    const std::vector<uint8_t> mask(4 * 4, 255);
    struct TCase {
        TPointF origin;
        double angle;
        int red;
    } const cases[] = {
        {{2, 2}, 0, 16},        // wholly inside
        {{-2, -2}, 0, 4},       // a corner on the canvas
        {{1.7e19, 5}, 0, 0},    // beyond the integer range to the right
        {{-1.7e19, 5}, 0, 0},   // and to the left
        {{5, -1e300}, 0.3, 0},  // far above, turned
        {{5, 1e300}, 0, 0},     // far below
    };
    for (const TCase& c : cases) {
        TRaster r(16, 16, kWhite, 1 << 20);
        r.DrawMask(mask, 4, 4, c.origin, c.angle, kRed);
        EXPECT_EQ(RedPixels(r), c.red) << c.origin.X << ", " << c.origin.Y;
    }
}

}  // namespace
}  // namespace tk3d
