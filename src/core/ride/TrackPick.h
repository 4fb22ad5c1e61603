// Finding the track piece a user points at.
#pragma once
#include "obj3d/Matrices.h"
#include "objects/Geometry.h"

namespace tk3d {

class TSchiene;
class TTKObjectList;

// The track piece of a visible layer whose route's centre line passes
// nearest to the point `at`, if it passes within the distance; null
// otherwise. toView maps layout millimetres to where `at` is measured (the
// identity for the plan, a frame's matrices to pixels for a view); points
// behind a perspective eye do not count.
const TSchiene* TrackNearest(const TTKObjectList& document, const TMatrix4& toView, const TExtPoint& at,
                             double within);

}  // namespace tk3d
