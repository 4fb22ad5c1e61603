// The frame of a cab ride over a layout, beside the other frames of
// tk3d-bench.
#pragma once
#include <filesystem>
#include <ostream>

namespace tk3d::bench {

// Prints the median time of `frames` frames at 1600 x 1200 off-screen, a
// 25th of a second apart on a ride at 80 km/h from the layout's first
// track piece, in the scale its gauge tells (else H0); a layout without a
// track to ride prints nothing.
void PrintRideFrame(std::ostream& out, const std::filesystem::path& file, int frames);

}  // namespace tk3d::bench
