// Fills a simple or self-intersecting plane polygon through the GLU
// tessellator (default winding rule, normal +Z), recording the triangles
// it emits.
#pragma once
#include <vector>

#include "obj3d/Records3D.h"

namespace tk3d {

class GL;

// One contour; false when the tessellator reported an error (what it had
// emitted up to then stays recorded).
bool TessellatePolygon(GL& gl, const std::vector<TDPoint>& contour);

}  // namespace tk3d
