// A batch's list of triangles as one triangle strip that GL draws as the
// same triangles in the same order, their corners in the same order:
// triangles that continue one another (the two halves of each quad of a
// quad strip, a strip's triangles) share their corners, and runs are joined
// by triangles with two equal corners, of which GL draws nothing. A strip
// needs no primitive restart, whose index WebGL 2 cannot turn off.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tk3d {

// The strip of the triangles (three indices each; a rest is left out).
std::vector<uint32_t> TriangleStrip(const std::vector<uint32_t>& triangles);
// Its length, without making it.
size_t TriangleStripLength(const std::vector<uint32_t>& triangles);

// Whether a strip of this length is worth drawing instead of the list:
// where it saves a quarter of the indices at least, as the triangles that
// join its runs are walked by every frame too.
inline bool StripPays(size_t strip, size_t list) { return strip < list && 4 * strip <= 3 * list; }

}  // namespace tk3d
