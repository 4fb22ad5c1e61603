// The browser build has no libpng: stb's writer encodes the textures there.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include "PngEncode.h"

namespace tk3d {

std::vector<uint8_t> EncodePng(const TGLImage& image) {
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Rgb.size() != size_t(image.Width) * size_t(image.Height) * 3)
        return {};
    std::vector<uint8_t> out;
    stbi_flip_vertically_on_write(1);  // GL's rows run bottom-up
    const int ok = stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<uint8_t*>(data);
            static_cast<std::vector<uint8_t>*>(context)->insert(static_cast<std::vector<uint8_t>*>(context)->end(),
                                                                bytes, bytes + size);
        },
        &out, image.Width, image.Height, 3, image.Rgb.data(), image.Width * 3);
    if (!ok) return {};
    return out;
}

}  // namespace tk3d
