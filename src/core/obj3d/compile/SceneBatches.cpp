#include "obj3d/compile/SceneBatches.h"

#include <algorithm>
#include <cstring>

#include "obj3d/compile/GrowingArrays.h"

namespace tk3d::compile {

namespace {

bool BatchHasRoom(const TTriangleBatch& b, size_t vertices, size_t indices) {
    return b.Indices.empty() ||
           (HasRoom(b.Vertices, vertices, kFaceBatchVertices) && HasRoom(b.Indices, indices, kFaceBatchIndices));
}

}  // namespace

void GrowBox(TBox3& box, const TSceneVertex* v, size_t n) {
    if (n == 0) return;
    float lo[3] = {v->Pos[0], v->Pos[1], v->Pos[2]}, hi[3] = {lo[0], lo[1], lo[2]};
    for (const TSceneVertex* end = v + n; v != end; ++v)
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v->Pos[k]), hi[k] = std::max(hi[k], v->Pos[k]);
    box.Add(lo[0], lo[1], lo[2]);
    box.Add(hi[0], hi[1], hi[2]);
}

const uint32_t* TRecentVertices::Store(TTriangleBatch& b, const TSceneVertex* v, const TTexCoord* tex,
                                       size_t count) {
    if (fWhere.size() < count) fWhere.resize(count);
    for (size_t i = 0; i < count; ++i) {
        uint64_t word[2], texWord = 0;
        std::memcpy(word, &v[i], sizeof word);
        if (tex) std::memcpy(&texWord, &tex[i], sizeof texWord);
        const uint64_t key =
            word[0] * 0x9e3779b97f4a7c15ULL ^ word[1] * 0xc2b2ae3d27d4eb4fULL ^ texWord * 0x165667b19e3779f9ULL;
        uint32_t& slot = fSlots[key >> (64 - kBits)];
        const bool equal = slot < b.Vertices.size() && std::memcmp(&b.Vertices[slot], &v[i], sizeof *v) == 0 &&
                           (!tex || std::memcmp(&b.Tex[slot], &tex[i], sizeof *tex) == 0);
        if (!equal) {
            slot = uint32_t(b.Vertices.size());
            b.Vertices.push_back(v[i]);
            if (tex) b.Tex.push_back(tex[i]);
        }
        fWhere[i] = slot;
    }
    return fWhere.data();
}

TFaceTarget TSceneBatches::Triangles(const TTriangleState& s, size_t vertices, size_t indices) {
    auto it = std::find_if(fLastTriangles.begin(), fLastTriangles.end(), [&s](const auto& e) { return e.State == s; });
    if (it == fLastTriangles.end()) {
        fLastTriangles.push_back({s, fScene.Triangles.size()});
        fScene.Triangles.emplace_back().State = s;
        return {fScene.Triangles.back(), *fLastTriangles.back().Recent};
    }
    // The last batch of this state, or a new one after it.
    const size_t at = it->At;
    if (BatchHasRoom(fScene.Triangles[at], vertices, indices)) return {fScene.Triangles[at], *it->Recent};
    for (auto& last : fLastTriangles) last.At += last.At > at ? 1 : 0;
    it->At = at + 1;
    TTriangleBatch& b = *fScene.Triangles.emplace(fScene.Triangles.begin() + std::ptrdiff_t(at + 1));
    b.State = s;
    return {b, *it->Recent};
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
