// Filling of polygons with holes through the GLU tessellator: the triangles
// are recorded as the tessellator emits them.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "obj3d/Records3D.h"

namespace tk3d {

class GL;

struct TTessStyle {
    // Winding rule: odd (polygons of articles) or non-zero (glyph outlines).
    bool NonZero = false;
    // The polygon's normal; all zero lets the tessellator find it. Triangles
    // come out counter-clockwise about it.
    TDPoint Normal{};
    // Colour made current before every vertex, if any.
    std::optional<TColorRef> Color;
};

// Each contour is a closed loop. Contours with coordinates the tessellator
// refuses are left out; errors are collected, not raised.
void TessellateContours(GL& gl, const std::vector<TDPointArray>& contours, const TTessStyle& style);

// The distinct error texts the tessellator reported since the last call:
// a viewer shows them once after a scene was compiled.
std::vector<std::string> TakeTessellationErrors();

}  // namespace tk3d
