// Our player of enhanced metafiles and placeable Windows metafiles: it
// draws the records plans use onto an RGB image. Record sizes and counts
// are checked against the bytes given; unknown records are skipped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/RgbImage.h"

namespace tk3d {

// Bytes a caller must look at to learn a metafile's length.
inline constexpr size_t kMetafileLengthProbe = 128;

// The length the metafile's own header declares (an enhanced metafile's
// byte count, a placeable metafile's header and word count), or -1 when
// the bytes start no metafile of either kind or the header does not fit.
int64_t MetafileLength(const uint8_t* data, size_t size);

// The picture's size in pixels as a screen of 96 pixels per inch shows it: an enhanced metafile's frame,
// a placeable metafile's bounding box. None when the bytes start no
// metafile of either kind.
std::optional<TRgbSize> MetafilePixelSize(const uint8_t* data, size_t size);

// The metafile played onto a white image of width x height pixels that its
// picture fills; records beyond the bytes given (or the metafile's own
// length, whichever ends first) are not played.
std::optional<TRgbImage> PlayMetafile(const uint8_t* data, size_t size, int32_t width, int32_t height);

// Pixels per inch of the screen the picture sizes refer to.
inline constexpr double kScreenPixelsPerInch = 96;

}  // namespace tk3d
