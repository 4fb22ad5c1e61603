// A rendered picture: four bytes per pixel (red, green, blue and a straight
// alpha), rows from the top down.
#pragma once
#include <cstdint>
#include <vector>

namespace tk3d {

struct TRgbaImage {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Rgba;
};

}  // namespace tk3d
