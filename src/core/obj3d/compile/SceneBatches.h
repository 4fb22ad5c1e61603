// The batches of a scene being compiled: the batch of each state with room
// for the next primitive, the scene's box, and the memory the scene may
// still take.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "obj3d/CompiledScene.h"

namespace tk3d::compile {

class TSceneBatches {
public:
    TSceneBatches(TCompiledScene& scene, size_t maxBytes) : fScene(scene), fBytesLeft(maxBytes) {}

    // The scene holds its limit (see kMaxSceneBytes).
    bool Full() const { return fBytesLeft == 0; }
    size_t BytesLeft() const { return fBytesLeft; }
    // Takes the memory of what was added off the budget; a scene that
    // reaches its limit says it was cut.
    void Spend(size_t bytes);

    // The batch of a state with room for `vertices` more vertices and
    // `indices` more indices.
    TTriangleBatch& Triangles(const TTriangleState& state, size_t vertices, size_t indices);
    // The batch of a line width (point size) and sides with room for
    // `count` more vertices.
    TLineBatch& Lines(float width, uint32_t sides, size_t count);
    TPointBatch& Points(float size, uint32_t sides, size_t count);

    // The scene's box grown by the points in their order, as TBox3::Add
    // grows it by one point after the other.
    void AddToBox(const TDPoint* p, size_t n);

private:
    // Line (point) batches by width (size) and sides: the last batch of each.
    using TSizedIndex = std::map<std::pair<float, uint32_t>, size_t>;
    template <class TBatch>
    static TBatch& SizedBatch(std::vector<TBatch>& batches, TSizedIndex& index, float size, uint32_t sides,
                              size_t count);

    TCompiledScene& fScene;
    size_t fBytesLeft;
    TSizedIndex fLineBatch, fPointBatch;
    std::vector<TTriangleState> fTriangleStates;  // of each triangle batch
};

}  // namespace tk3d::compile
