// Feeds arbitrary bytes to our metafile player: it must refuse them or play
// them onto an image of the size asked for, never crash, hang, leak or read
// beyond them. The image is a texture of a small picture.
#include <fontconfig/fontconfig.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "obj3d/GLTools.h"
#include "platform/Metafile.h"

constexpr int32_t kMaxSide = 128;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Fontconfig keeps its configuration until FcFini; release it before
    // the leak check at exit so that only real leaks are reported.
    std::atexit([] { FcFini(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tk3d::MetafileLength(data, size);
    const std::optional<tk3d::TRgbSize> picture = tk3d::MetafilePixelSize(data, size);
    if (!picture || picture->Width <= 0 || picture->Height <= 0) return 0;
    const int32_t w = tk3d::AlignBMP(picture->Width, kMaxSide), h = tk3d::AlignBMP(picture->Height, kMaxSide);
    const std::optional<tk3d::TRgbImage> image = tk3d::PlayMetafile(data, size, w, h);
    if (image && image->Rgb.size() != size_t(w) * size_t(h) * 3) __builtin_trap();
    return 0;
}
