#include "obj3d/compile/SceneBatches.h"

#include <algorithm>

#include "obj3d/compile/GrowingArrays.h"

namespace tk3d::compile {

namespace {

bool BatchHasRoom(const TTriangleBatch& b, size_t vertices, size_t indices) {
    return b.Indices.empty() || (HasRoom(b.Vertices, vertices) && HasRoom(b.Indices, indices, kSegmentIndices));
}

}  // namespace

void TSceneBatches::Spend(size_t bytes) {
    fBytesLeft -= std::min(bytes, fBytesLeft);
    if (Full()) fScene.Truncated = true;
}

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

void TSceneBatches::AddToBox(const TDPoint* p, size_t n) {
    TBox3& box = fScene.Box;
    if (n == 0) return;
    if (box.IsEmpty()) {
        box.Add(p->X, p->Y, p->Z);
        ++p, --n;
    }
    // A box holding a point never becomes empty again.
    double lx = box.Min.X, ly = box.Min.Y, lz = box.Min.Z;
    double hx = box.Max.X, hy = box.Max.Y, hz = box.Max.Z;
    for (const TDPoint* end = p + n; p != end; ++p) {
        lx = std::min(lx, p->X), ly = std::min(ly, p->Y), lz = std::min(lz, p->Z);
        hx = std::max(hx, p->X), hy = std::max(hy, p->Y), hz = std::max(hz, p->Z);
    }
    box.Min = {lx, ly, lz};
    box.Max = {hx, hy, hz};
}

}  // namespace tk3d::compile
