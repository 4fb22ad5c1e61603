// PNG bytes of a texture image, for images embedded in exported files.
#pragma once
#include <cstdint>
#include <vector>

#include "obj3d/GL.h"

namespace tk3d {

// The image's rows run bottom-up as GL takes them; the PNG's run top-down.
// Empty when the image is empty or cannot be encoded.
std::vector<uint8_t> EncodePng(const TGLImage& image);

}  // namespace tk3d
