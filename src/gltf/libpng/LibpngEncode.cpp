/*
 * Encodes a GL image as PNG with libpng's simplified API, in two passes: the first measures the
 * size, the second writes.
 */
#include "PngEncode.h"

#include <png.h>

namespace tk3d {

std::vector<uint8_t> EncodePng(const TGLImage& image) {
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Rgb.size() != size_t(image.Width) * size_t(image.Height) * 3)
        return {};
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.Width);
    png.height = png_uint_32(image.Height);
    png.format = PNG_FORMAT_RGB;
    // A negative stride tells libpng that the bottom row comes first.
    const png_int_32 stride = -png_int_32(image.Width * 3);
    png_alloc_size_t size = 0;
    // A null buffer makes libpng only report the needed size.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.Rgb.data(), stride, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.Rgb.data(), stride, nullptr)) return {};
    // The second pass sets size to the bytes actually written.
    out.resize(size);
    return out;
}

}  // namespace tk3d
