// What a frame can see: the test that lets a perspective view, which sees
// only part of the layout, skip what lies outside it.
#pragma once
#include "obj3d/CompiledScene.h"
#include "obj3d/Matrices.h"

namespace tk3d {

// Whether any of the box may show in the frame of the clip matrix
// (projection times model-view): false only when all its corners lie beyond
// one side of the view or behind the eye. Depth is not tested, so that the
// answer holds for either depth mapping.
bool BoxMayShow(const TBox3& box, const TMatrix4& clip);

}  // namespace tk3d
