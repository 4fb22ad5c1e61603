#include <algorithm>

#include "obj3d/compile/FaceSplit.h"
#include "obj3d/compile/GrowingArrays.h"
#include "obj3d/compile/PrimitiveOutput.h"

namespace tk3d::compile {

namespace {

// No size class for the whole primitive: each face takes its own.
constexpr int kNoClass = -1;

// The vertices [first, first + count) of the primitive, whole elements, as
// triangles that share them (a quad keeps four) and the equal vertices
// recently stored in the batch, of class `wholeClass` unless kNoClass.
void AddFaceRange(TSceneBatches& batches, const TTriangleState& state, uint32_t mode, const TPrimVertices& prim,
                  size_t first, size_t count, int wholeClass) {
    const size_t triangles = FaceTriangles(mode, count);
    if (triangles == 0) return;
    const size_t indices = 3 * triangles;
    const TFaceTarget target = batches.Triangles(state, count, indices);
    TTriangleBatch& out = target.Batch;
    const bool textured = out.State.Texture >= 0;
    MakeRoom(out.Vertices, count, kFaceBatchVertices);
    MakeRoom(out.Indices, indices, kFaceBatchIndices);
    MakeRoom(out.Sizes, triangles, kFaceBatchIndices / 3);
    if (textured) MakeRoom(out.Tex, count, kFaceBatchVertices);
    out.Sizes.resize(out.Sizes.size() + triangles);
    const TSceneVertex* v = prim.Out.data() + first;
    const size_t stored = out.Vertices.size();
    const uint32_t* where = target.Recent.Store(out, v, textured ? prim.Tex.data() + first : nullptr, count);
    // A vertex shared with an earlier one is in the box already.
    const size_t added = out.Vertices.size() - stored;
    GrowBox(out.Box, out.Vertices.data() + stored, added);
    out.Indices.resize(out.Indices.size() + indices);
    uint32_t* w = out.Indices.data() + out.Indices.size() - indices;
    TSizeClass* classes = out.Sizes.data() + out.Sizes.size() - triangles;
    if (wholeClass == kNoClass) {
        TElementSizer sizes(v, classes);
        SplitFaces(mode, uint32_t(count), [&](uint32_t element, auto... corners) {
            AddToSizes(sizes, element, corners...);
            ((*w++ = where[corners.V]), ...);
        });
    } else {
        SplitFaces(mode, uint32_t(count), [&](uint32_t, auto... corners) { ((*w++ = where[corners.V]), ...); });
        std::fill_n(classes, triangles, TSizeClass(wholeClass));
    }
    batches.Spend(added * (sizeof(TSceneVertex) + (textured ? sizeof(TTexCoord) : 0)) + indices * sizeof(uint32_t) +
                  triangles);
}

// The class of the box of all the primitive's vertices.
TSizeClass WholeClass(const TSceneVertex* v, size_t n) {
    TBox3 box;
    GrowBox(box, v, n);
    return SizeClassOf(float(std::max({box.Max.X - box.Min.X, box.Max.Y - box.Min.Y, box.Max.Z - box.Min.Z})));
}

}  // namespace

// Triangles and quads of more vertices than a batch holds (a terrain is one
// primitive) go on in the next batches, element by element; a strip, fan or
// polygon stays whole.
void AddFilledFaces(TSceneBatches& batches, const TTriangleState& state, uint32_t mode, const TPrimVertices& prim,
                    size_t usedVertices) {
    const size_t element = mode == GL::TRIANGLES ? 3 : mode == GL::QUADS ? 4 : usedVertices;
    const size_t most = std::max<size_t>(element, kFaceBatchVertices / std::max<size_t>(element, 1) * element);
    // The triangles of one list of triangles are one surface (a terrain, a
    // mesh): a moving view keeps or leaves out the surface as a whole, not
    // every n-th of its triangles, which would leave a speckle of it.
    const int wholeClass =
        mode == GL::TRIANGLES && usedVertices > 3 ? int(WholeClass(prim.Out.data(), usedVertices)) : kNoClass;
    for (size_t first = 0; first < usedVertices;) {
        const size_t count = std::min(most, usedVertices - first);
        AddFaceRange(batches, state, mode, prim, first, count, wholeClass);
        first += count;
    }
}

}  // namespace tk3d::compile
