// Overhead line along a track: masts beside it with an arm over the track,
// and a wire from each mast to the next.
#pragma once
#include <vector>

#include "WriteDrawables.h"
#include "WriteTracks.h"

namespace tk3d::gen {

// The masts for the main list and the wires for the catenary list.
struct TCatenaryObjects {
    std::vector<tk3dw::WObjectWriter> Masts;
    std::vector<tk3dw::WObjectWriter> Wires;
};

// A point of the track's centre line with the direction of travel and the
// track's height; the mast stands `side` millimetres to the left of it (a
// negative side puts it on the right).
struct TLinePoint {
    tk3dw::WPlacement At;
    double Side = 70;
};

// Contact and messenger wire above the track's height.
constexpr double kContactHeight = 65;
constexpr double kMessengerHeight = 90;

// Masts at the points and wires between neighbours (and from the last to
// the first when closed). The wires are appended to those already in
// `out`, and the masts' target codes name them there.
void AddCatenaryLine(const std::vector<TLinePoint>& points, bool closed, TCatenaryObjects& out);

}  // namespace tk3d::gen
