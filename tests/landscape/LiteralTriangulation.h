// The terrain method transcribed step by step, slot scans and all, with the
// mended super-triangle and loop: the reference the fast core must match.
#pragma once
#include <cstdint>
#include <vector>

#include "landscape/Delaunay.h"

namespace tk3d::literal {

// Recursive quicksort of v[1 .. n] on X.
void QuickSort(std::vector<dVertex>& v, int32_t lo, int32_t hi);

struct TTriple {
    int32_t v0, v1, v2;
    bool operator==(const TTriple&) const = default;
};

// Triangles of v[1 .. n] (sorted, distinct) in slot order; throws the
// coincidence error as the method does.
std::vector<TTriple> Triangulate(const std::vector<dVertex>& v, int32_t n);

}  // namespace tk3d::literal
