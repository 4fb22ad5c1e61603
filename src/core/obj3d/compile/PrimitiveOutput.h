// A finished primitive into the batches of the scene: faces as triangles,
// outlines and points of faces, and GL's own points and lines.
#pragma once
#include <cstddef>
#include <cstdint>

#include "obj3d/compile/PrimVertices.h"
#include "obj3d/compile/SceneBatches.h"

namespace tk3d::compile {

// What each side of a face shows: GL::FILL, GL::LINE, GL::POINT, or 0
// where culling removes it.
struct TShownSides {
    uint32_t Front, Back;
};
inline TShownSides ShownSides(bool cull, uint32_t cullFace, uint32_t frontMode, uint32_t backMode) {
    const bool cullFront = cull && cullFace != GL::BACK;
    const bool cullBack = cull && cullFace != GL::FRONT;
    return {cullFront ? 0 : frontMode, cullBack ? 0 : backMode};
}

// The `used` vertices of a face primitive of GL mode `mode` as triangles
// into the batch of `state`.
void AddFilledFaces(TSceneBatches& batches, const TTriangleState& state, uint32_t mode, const TPrimVertices& prim,
                    size_t used);

// One side (or both: `sides`) of the face primitive drawn as outlines
// (polygonMode GL::LINE, of `size` line width) or points (GL::POINT, of
// `size` point size).
void AddFaceOutline(TSceneBatches& batches, uint32_t polygonMode, uint32_t sides, float size, uint32_t mode,
                    const TPrimVertices& prim, size_t used);

// GL::POINTS; GL::LINES, LINE_STRIP and LINE_LOOP as segments.
void AddPoints(TSceneBatches& batches, float size, const TPrimVertices& prim);
void AddLines(TSceneBatches& batches, float width, uint32_t mode, const TPrimVertices& prim);
// A polyline of n drawable vertices (n >= 2) into a batch of both sides,
// left out where it repeats a recent one of a thin batch.
void AddPolyline(TSceneBatches& batches, TLineBatch& batch, const TSceneVertex* v, size_t n);

}  // namespace tk3d::compile
