// Writing polylines into the strips of a line batch, and reading its
// segments back as GL draws them.
#pragma once
#include <cmath>
#include <cstddef>
#include <vector>

#include "obj3d/CompiledScene.h"

namespace tk3d {

// A vertex a segment can end at: every coordinate finite, and not the mark
// of a break. Inline: every line vertex compiled is asked.
inline bool DrawableLineVertex(const TSceneVertex& v) {
    return std::isfinite(v.Pos[0]) && std::isfinite(v.Pos[1]) && std::isfinite(v.Pos[2]) && !IsLineBreak(v);
}

// Appends a polyline of n vertices (n >= 2, each drawable) as a strip; one
// that starts with the batch's last vertex (same position and colour)
// continues its last strip where `mayContinue`. Returns the vertices the
// batch grew by.
size_t AppendPolyline(TLineBatch& batch, const TSceneVertex* v, size_t n, bool mayContinue = true);

// Appends a segment of one side's outlines from a to b whose face has the
// corner c (all drawable). It continues the last strip where that ends at a
// and its corner lies where b does (where `mayContinue`). Returns the
// vertices the batch grew by.
size_t AppendOutlineSegment(TLineBatch& batch, const TSceneVertex& a, const TSceneVertex& b, const TSceneVertex& c,
                            bool mayContinue = true);

// The segments drawn, two vertices each in their order, and for one side's
// outlines the corner of each one's face.
struct TLineSegments {
    std::vector<TSceneVertex> Vertices;
    std::vector<TFaceCorner> Faces;
};
TLineSegments SegmentsOf(const TLineBatch& batch);

// Calls visit(i) for each segment drawn, in order (see TLineBatch).
template <class FVisit>
void ForEachSegment(const TLineBatch& batch, FVisit&& visit) {
    for (size_t i = 0; i + 1 < batch.Vertices.size(); ++i)
        if (batch.Drawn(i)) visit(i);
}

}  // namespace tk3d
