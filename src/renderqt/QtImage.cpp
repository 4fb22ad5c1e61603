#include "QtImage.h"

#include <memory>
#include <vector>

namespace tk3d {

QImage ToQImage(TRgbaImage image) {
    // Two positive int32 sides and four bytes stay below 2^64.
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Rgba.size() != size_t(image.Width) * size_t(image.Height) * 4)
        return {};
    // The pixels move to the heap and go with the last QImage that shares them.
    auto pixels = std::make_unique<std::vector<uint8_t>>(std::move(image.Rgba));
    QImage wrapped(
        pixels->data(), image.Width, image.Height, qsizetype(image.Width) * 4, QImage::Format_RGBA8888,
        [](void* p) { delete static_cast<std::vector<uint8_t>*>(p); }, pixels.get());
    // A QImage that could not be made leaves the pixels with us.
    if (!wrapped.isNull()) pixels.release();
    return wrapped;
}

QImage ToOpaqueQImage(TRgbaImage image) {
    return ToQImage(std::move(image)).convertToFormat(QImage::Format_RGB888);
}

}  // namespace tk3d
