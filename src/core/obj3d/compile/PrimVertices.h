// The vertices of the primitive between Begin and End.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "obj3d/CompiledScene.h"

namespace tk3d::compile {

// The vertices of the primitive being built: their world positions for the
// bounding box, and the vertices and texture coordinates as they are
// emitted, kept apart so that a primitive's vertices go to a batch as one
// range. The arrays keep their length from one primitive to the next (the
// first Size() entries are the primitive's), so that adding a vertex
// writes into room there is.
struct TPrimVertices {
    std::vector<TDPoint> Pos;
    std::vector<TSceneVertex> Out;
    std::vector<TTexCoord> Tex;

    // Takes `count` new vertices, to be written, and gives the index of
    // the first.
    size_t Extend(size_t count) {
        if (Out.size() - fCount < count) Grow(fCount + count);
        fCount += count;
        return fCount - count;
    }
    size_t Size() const { return fCount; }
    void Clear() { fCount = 0; }

private:
    void Grow(size_t least) {
        const size_t n = std::max({size_t(256), 2 * Out.size(), least});
        Pos.resize(n);
        Out.resize(n);
        Tex.resize(n);
    }
    size_t fCount = 0;
};

}  // namespace tk3d::compile
