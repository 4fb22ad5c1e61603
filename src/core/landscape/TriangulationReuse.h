// Terrains repeat: a layout built from copies of one module holds the same
// points many times over, and each copy would be triangulated again.
#pragma once
#include <cstdint>
#include <vector>

#include "landscape/Delaunay.h"

namespace tk3d {

// Answers exactly what Triangulate(v, n, tris) answers, taking the triangles
// of a point set met before (the same X and Y in the same order) from a
// bounded store instead of working them out again.
int32_t TriangulateReusing(const std::vector<dVertex>& v, int32_t n, std::vector<dTriangle>& tris);

// Empties the store, so that the next triangulation of any set is worked
// out (for measuring it).
void ForgetTriangulations();

}  // namespace tk3d
