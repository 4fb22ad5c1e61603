// Our reader of Windows bitmaps: bitmap files and the device-independent
// bitmaps that metafiles carry (every header from the core header to
// version 5; 1, 4, 8, 16, 24 and 32 bits; palettes, RLE4, RLE8, bit-field
// masks, top-down rows). Every size is checked against the bytes given;
// a bitmap that does not fit them is refused. Pixels are decoded straight
// into an image of the size the caller asks for, so a small file that
// declares a huge bitmap costs no more than that image.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/RgbImage.h"

namespace tk3d {

// The pixel size of a bitmap file (positive, also for top-down rows), or none when it is no bitmap this
// reader accepts.
std::optional<TRgbSize> BmpImageSize(const uint8_t* data, size_t size);

// The bitmap file stretched (nearest pixel) to width x height, rows from the
// bottom up; none when it is no bitmap this reader accepts or its pixel
// data do not fit the bytes. A bitmap without pixels gives an empty image.
std::optional<TRgbImage> DecodeBmp(const uint8_t* data, size_t size, int32_t width, int32_t height);

// The same for a device-independent bitmap: its information block (header,
// masks, colour table) and its pixel bits given apart.
std::optional<TRgbSize> DibImageSize(const uint8_t* info, size_t infoSize);
// Bytes of the information block (header, masks, colour table) when the
// pixel bits follow it directly.
std::optional<size_t> DibInfoLength(const uint8_t* info, size_t infoSize);
std::optional<TRgbImage> DecodeDib(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize,
                                   int32_t width, int32_t height);

}  // namespace tk3d
