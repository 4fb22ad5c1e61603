// Filling of polygons with holes through the GLU tessellator (odd winding
// rule): the triangles are recorded as the tessellator emits them.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "obj3d/Records3D.h"

namespace tk3d {

class GL;

// Contours are (first, last) entry indices, each a closed loop; every vertex
// is emitted in `color`. Contours with coordinates the tessellator refuses
// are left out; errors are collected, not raised.
void TessellateContours(GL& gl, const TVertexArray& entries, const std::vector<std::pair<int32_t, int32_t>>& contours,
                        TColorRef color);

// The distinct error texts the tessellator reported since the last call:
// a viewer shows them once after a scene was compiled.
std::vector<std::string> TakeTessellationErrors();

}  // namespace tk3d
