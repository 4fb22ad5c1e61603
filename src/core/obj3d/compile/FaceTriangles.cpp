#include "obj3d/compile/FaceSplit.h"
#include "obj3d/compile/GrowingArrays.h"
#include "obj3d/compile/PrimitiveOutput.h"

namespace tk3d::compile {

// The triangles share the primitive's vertices (a quad keeps four).
void AddFilledFaces(TSceneBatches& batches, const TTriangleState& state, uint32_t mode, const TPrimVertices& prim,
                    size_t usedVertices) {
    const size_t triangles = FaceTriangles(mode, usedVertices);
    if (triangles == 0) return;
    const size_t indices = 3 * triangles;
    TTriangleBatch& out = batches.Triangles(state, usedVertices, indices);
    const bool textured = out.State.Texture >= 0;
    MakeRoom(out.Vertices, usedVertices, kSegmentVertices);
    MakeRoom(out.Indices, indices, kSegmentIndices);
    MakeRoom(out.Sizes, triangles, kSegmentIndices / 3);
    if (textured) MakeRoom(out.Tex, usedVertices, kSegmentVertices);
    out.Sizes.resize(out.Sizes.size() + triangles);
    TElementSizer sizes(prim.Out.data(), out.Sizes.data() + out.Sizes.size() - triangles);
    const uint32_t base = uint32_t(out.Vertices.size());
    const auto used = std::ptrdiff_t(usedVertices);
    out.Vertices.insert(out.Vertices.end(), prim.Out.begin(), prim.Out.begin() + used);
    if (textured) out.Tex.insert(out.Tex.end(), prim.Tex.begin(), prim.Tex.begin() + used);
    out.Indices.resize(out.Indices.size() + indices);
    uint32_t* w = out.Indices.data() + out.Indices.size() - indices;
    SplitFaces(mode, uint32_t(usedVertices), [&](uint32_t element, auto... corners) {
        AddToSizes(sizes, element, corners...);
        ((*w++ = base + corners.V), ...);
    });
    batches.Spend(usedVertices * (sizeof(TSceneVertex) + (textured ? sizeof(TTexCoord) : 0)) +
                  indices * sizeof(uint32_t) + triangles);
}

}  // namespace tk3d::compile
