#include "obj3d/compile/FaceSplit.h"
#include "obj3d/compile/GrowingArrays.h"
#include "obj3d/compile/PrimitiveOutput.h"

namespace tk3d::compile {

namespace {

// The vertices [first, first + count) of the primitive, whole elements, as
// triangles that share them (a quad keeps four).
void AddFaceRange(TSceneBatches& batches, const TTriangleState& state, uint32_t mode, const TPrimVertices& prim,
                  size_t first, size_t count) {
    const size_t triangles = FaceTriangles(mode, count);
    if (triangles == 0) return;
    const size_t indices = 3 * triangles;
    TTriangleBatch& out = batches.Triangles(state, count, indices);
    const bool textured = out.State.Texture >= 0;
    MakeRoom(out.Vertices, count, kFaceBatchVertices);
    MakeRoom(out.Indices, indices, kFaceBatchIndices);
    MakeRoom(out.Sizes, triangles, kFaceBatchIndices / 3);
    if (textured) MakeRoom(out.Tex, count, kFaceBatchVertices);
    out.Sizes.resize(out.Sizes.size() + triangles);
    const TSceneVertex* v = prim.Out.data() + first;
    TElementSizer sizes(v, out.Sizes.data() + out.Sizes.size() - triangles);
    const uint32_t base = uint32_t(out.Vertices.size());
    out.Vertices.insert(out.Vertices.end(), v, v + count);
    GrowBox(out.Box, v, count);
    const auto from = std::ptrdiff_t(first), to = std::ptrdiff_t(first + count);
    if (textured) out.Tex.insert(out.Tex.end(), prim.Tex.begin() + from, prim.Tex.begin() + to);
    out.Indices.resize(out.Indices.size() + indices);
    uint32_t* w = out.Indices.data() + out.Indices.size() - indices;
    SplitFaces(mode, uint32_t(count), [&](uint32_t element, auto... corners) {
        AddToSizes(sizes, element, corners...);
        ((*w++ = base + corners.V), ...);
    });
    batches.Spend(count * (sizeof(TSceneVertex) + (textured ? sizeof(TTexCoord) : 0)) +
                  indices * sizeof(uint32_t) + triangles);
}

}  // namespace

// Triangles and quads of more vertices than a batch holds (a terrain is one
// primitive) go on in the next batches, element by element; a strip, fan or
// polygon stays whole.
void AddFilledFaces(TSceneBatches& batches, const TTriangleState& state, uint32_t mode, const TPrimVertices& prim,
                    size_t usedVertices) {
    const size_t element = mode == GL::TRIANGLES ? 3 : mode == GL::QUADS ? 4 : usedVertices;
    const size_t most = std::max<size_t>(element, kFaceBatchVertices / std::max<size_t>(element, 1) * element);
    for (size_t first = 0; first < usedVertices;) {
        const size_t count = std::min(most, usedVertices - first);
        AddFaceRange(batches, state, mode, prim, first, count);
        first += count;
    }
}

}  // namespace tk3d::compile
