// Rendered images reach Qt with their rows top-down and their channels in
// place; pixels that do not match the size never reach a QImage.
#include <gtest/gtest.h>

#include <QImage>

#include "QtImage.h"

namespace tk3d::test {
namespace {

TRgbaImage TwoByTwo() {
    // Top row red, green; bottom row blue, transparent white.
    return {2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0}};
}

TEST(QtImage, PixelsKeepTheirPlaceAndChannels) {
    const QImage image = ToQImage(TwoByTwo());
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgba(0, 255, 0, 255));
    EXPECT_EQ(image.pixel(0, 1), qRgba(0, 0, 255, 255));
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
    // Without its alpha the background is the plain white it was cleared to.
    const QImage opaque = ToOpaqueQImage(TwoByTwo());
    EXPECT_FALSE(opaque.hasAlphaChannel());
    EXPECT_EQ(opaque.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(opaque.pixel(0, 1), qRgb(0, 0, 255));
}

TEST(QtImage, PixelsThatDoNotMatchTheSizeGiveANullImage) {
    const struct {
        int32_t Width, Height;
        size_t Bytes;
    } cases[] = {{2, 2, 15}, {2, 2, 17}, {2, 3, 16}, {0, 2, 0}, {-2, -2, 16}, {2, 0, 0}};
    for (const auto& c : cases) {
        TRgbaImage image{c.Width, c.Height, std::vector<uint8_t>(c.Bytes, 7)};
        EXPECT_TRUE(ToQImage(std::move(image)).isNull()) << c.Width << 'x' << c.Height << ", " << c.Bytes;
    }
}

}  // namespace
}  // namespace tk3d::test
