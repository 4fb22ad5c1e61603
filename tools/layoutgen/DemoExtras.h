// What the demo shows beside its track: the overhead line along the outer
// oval, a title, dimensions, a ruler, and shapes in and around the oval.
#pragma once
#include "CatenaryLine.h"
#include "PlanDrawings.h"
#include "TrackPlan.h"

namespace tk3d::gen {

// Masts and wires around the outer oval whose straights run from
// (west, south) east and back at the given radius.
TCatenaryObjects OvalCatenary(double west, double south, double straights, double radius);

// The extent of the plan's connection points.
TPlanBox PlanExtent(const TTrackPlan& plan);

}  // namespace tk3d::gen
