// Feeds arbitrary bytes to our bitmap reader as a bitmap file: it must
// refuse or decode them into an image of the size asked for, never crash,
// hang or read beyond them. The image size is that of a texture (powers of
// two), kept small so that runs stay fast.
#include <cstddef>
#include <cstdint>

#include "obj3d/GLTools.h"
#include "platform/BmpReader.h"

constexpr int32_t kMaxSide = 512;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<tk3d::TRgbSize> bmp = tk3d::BmpImageSize(data, size);
    if (!bmp || bmp->Width <= 0 || bmp->Height <= 0) return 0;
    const int32_t w = tk3d::AlignBMP(bmp->Width, kMaxSide), h = tk3d::AlignBMP(bmp->Height, kMaxSide);
    const std::optional<tk3d::TRgbImage> image = tk3d::DecodeBmp(data, size, w, h);
    if (image && image->Rgb.size() != size_t(w) * size_t(h) * 3) __builtin_trap();
    return 0;
}
