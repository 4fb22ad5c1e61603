// Flex objects for generated layouts: a random flex of the kinds the
// planner lays freely, and the demo's branch of flex track and transition
// curves climbing through a helix to a second level.
#pragma once
#include <vector>

#include "SplitMix.h"
#include "TrackPlan.h"
#include "WriteFlex.h"

namespace tk3d::gen {

// A fixed flex arc, a Bezier flex or a transition curve leaving the
// placement and turning to `side` (+1 left, -1 right), as a plan piece.
tk3dw::WTrack RandomFlex(TSplitMix& rng, const tk3dw::WPlacement& at, int side, const tk3dw::WTrackStyle& style);

// Lays the demo's flex branch on from `from`: a straight flex with a
// parallel siding, a transition curve, a Bezier S-bend, a transition into a
// helix that climbs two turns to the second level, and a curved flex up
// there. Answers the ends that are left open (for buffer stops).
std::vector<TTrackEnd> LayFlexBranch(TTrackPlan& plan, TTrackEnd from, const tk3dw::WTrackStyle& style);

}  // namespace tk3d::gen
