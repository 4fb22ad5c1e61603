// A picture decoded for texturing: RGB bytes, rows from the bottom up.
#pragma once
#include <cstdint>
#include <vector>

namespace tk3d {

// A picture's size in pixels.
struct TRgbSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

struct TRgbImage {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Rgb;
};

// The source pixel a target pixel of a nearest-neighbour stretch from
// `from` to `to` pixels samples: the one under the target pixel's centre,
// so that both edges of the source reach the target's edges.
inline int64_t StretchSource(int64_t target, int64_t from, int64_t to) {
    return (2 * target + 1) * from / (2 * to);
}

}  // namespace tk3d
