#include "obj3d/compile/SceneBatches.h"

#include <algorithm>

#include "obj3d/compile/GrowingArrays.h"

namespace tk3d::compile {

namespace {

bool BatchHasRoom(const TTriangleBatch& b, size_t vertices, size_t indices) {
    return b.Indices.empty() || (HasRoom(b.Vertices, vertices) && HasRoom(b.Indices, indices, kSegmentIndices));
}

}  // namespace

TTriangleBatch& TSceneBatches::Triangles(const TTriangleState& s, size_t vertices, size_t indices) {
    auto it = std::find(fTriangleStates.begin(), fTriangleStates.end(), s);
    if (it == fTriangleStates.end()) {
        fTriangleStates.push_back(s);
        fScene.Triangles.emplace_back().State = s;
        return fScene.Triangles.back();
    }
    // The last batch of this state, or a new one after it.
    size_t at = size_t(it - fTriangleStates.begin());
    while (at + 1 < fTriangleStates.size() && fTriangleStates[at + 1] == s) ++at;
    if (BatchHasRoom(fScene.Triangles[at], vertices, indices)) return fScene.Triangles[at];
    fTriangleStates.insert(fTriangleStates.begin() + std::ptrdiff_t(at + 1), s);
    TTriangleBatch& b = *fScene.Triangles.emplace(fScene.Triangles.begin() + std::ptrdiff_t(at + 1));
    b.State = s;
    b.Vertices.reserve(kSegmentVertices);
    b.Indices.reserve(kSegmentIndices);
    b.Sizes.reserve(kSegmentIndices / 3);
    return b;
}

template <class TBatch>
TBatch& TSceneBatches::SizedBatch(std::vector<TBatch>& batches, TSizedIndex& index, float size, uint32_t sides,
                                  size_t count) {
    auto it = index.find({size, sides});
    if (it == index.end()) {
        index[{size, sides}] = batches.size();
        batches.push_back({size, sides, {}, {}});
        return batches.back();
    }
    const size_t at = it->second;
    if (HasRoom(batches[at].Vertices, count)) return batches[at];
    batches.insert(batches.begin() + std::ptrdiff_t(at + 1), TBatch{size, sides, {}, {}});
    for (auto& [other, i] : index) i += i > at ? 1 : 0;
    it->second = at + 1;
    batches[at + 1].Vertices.reserve(kSegmentVertices);
    return batches[at + 1];
}

TLineBatch& TSceneBatches::Lines(float width, uint32_t sides, size_t count) {
    return SizedBatch(fScene.Lines, fLineBatch, width, sides, count);
}

TPointBatch& TSceneBatches::Points(float size, uint32_t sides, size_t count) {
    return SizedBatch(fScene.Points, fPointBatch, size, sides, count);
}

}  // namespace tk3d::compile
