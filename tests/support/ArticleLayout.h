// Layouts of library articles with 3D models: every primitive class in the
// layout of each of its versions. The hostile-input sweeps cut and
// overwrite them, the fuzzer starts from them, the tests render them.
#pragma once
#include <vector>

#include "RepresentativeLayouts.h"
#include "WriteArticles.h"

namespace tk3dw {

// One primitive of every class, standing side by side along +X about 100 mm
// apart (current versions, small slice counts).
std::vector<WShape> EveryPrimitive();

// The same, in older list versions and ANSI strings where they differ.
std::vector<WShape> EveryPrimitiveOld(bool ansi);

// An article object carrying `shapes` at (x, y) and base height `height`.
WObjectWriter ArticleWriter(std::vector<WShape> shapes, double x = 0, double y = 0, double height = 0);

// The seed files: a wide file of every current layout, an ANSI file of the
// older layouts, and a wide file of primitives at the edges of what they
// accept (empty lists, zero radii and counts, contours outside the list).
std::vector<WNamedLayout> ArticleSeedLayouts();

}  // namespace tk3dw
