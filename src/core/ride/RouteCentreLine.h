// The centre line a train follows through one track piece along one of its
// track states, in layout millimetres at the height of the rail heads.
#pragma once
#include <vector>

#include "obj3d/Records3D.h"

namespace tk3d {

class TSchiene;
class TTrackState;

// Rails are drawn this far above the band.
constexpr double kRailHeadLift = 1;
// Arcs are followed in steps no coarser than a degree, fine enough that a
// chord stays this close to the arc.
constexpr double kArcChordError = 0.02;
// Bound on the steps of one arc, whatever radius and sweep a file gives.
constexpr int kMaxArcSteps = 1 << 17;

// From the state's first point to its last, or back when reversed. A flex
// with a stored centre line follows that; other pieces follow the state's
// rail lines, each turned to continue where the last one ended; a state
// without lines runs straight between its points. Heights: a two-ended
// piece climbs from its entry point's height to its exit point's (a flex
// spreads the climb over its points, as it is drawn); any other piece is
// level at its first point plus each line's offset. Points that are no
// numbers are left out.
std::vector<TDPoint> StateCentreLine(const TSchiene& piece, const TTrackState& state, bool reversed);

}  // namespace tk3d
