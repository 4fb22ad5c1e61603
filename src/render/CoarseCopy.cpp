#include "CoarseCopy.h"

#include <limits>

namespace tk3d {

namespace {

constexpr uint32_t kUnused = std::numeric_limits<uint32_t>::max();

// Builds the copy from the levels' indices into the batch's arrays, the
// coarsest level first, so that each level's vertices lead the array.
template <class FLevel>
TCoarseCopy Compact(const std::vector<TSceneVertex>& vertices, const std::vector<TTexCoord>& tex,
                    const std::vector<uint8_t>& edges, FLevel indicesOfLevel) {
    TCoarseCopy copy;
    std::vector<uint32_t> remap(vertices.size(), kUnused);
    std::array<std::vector<uint32_t>, kCoarseLevels> levels;
    for (int level = kCoarseLevels - 1; level >= 0; --level)
        for (uint32_t i : indicesOfLevel(level)) {
            if (remap[i] == kUnused) {
                remap[i] = uint32_t(copy.Vertices.size());
                copy.Vertices.push_back(vertices[i]);
                if (!tex.empty()) copy.Tex.push_back(tex[i]);
                if (!edges.empty()) copy.Edges.push_back(edges[i]);
            }
            levels[size_t(level)].push_back(remap[i]);
        }
    for (int level = 0; level < kCoarseLevels; ++level) {
        copy.Levels[size_t(level)] = {int64_t(copy.Indices.size()), int64_t(levels[size_t(level)].size())};
        copy.Indices.insert(copy.Indices.end(), levels[size_t(level)].begin(), levels[size_t(level)].end());
    }
    return copy;
}

// The segments' ends joined into chords of up to `step` segments that
// continue one another (a curve drawn as a strip).
std::vector<uint32_t> Chords(const TLineBatch& b, uint32_t step) {
    std::vector<uint32_t> out;
    const uint32_t n = uint32_t(b.Vertices.size() / 2);
    const auto continues = [&](uint32_t seg) {
        const float* end = b.Vertices[2 * size_t(seg) + 1].Pos;
        const float* next = b.Vertices[2 * size_t(seg) + 2].Pos;
        return end[0] == next[0] && end[1] == next[1] && end[2] == next[2];
    };
    for (uint32_t first = 0; first < n;) {
        uint32_t last = first;
        while (last + 1 < n && last + 1 - first < step && continues(last)) ++last;
        out.insert(out.end(), {2 * first, 2 * last + 1});
        first = last + 1;
    }
    return out;
}

}  // namespace

TCoarseCopy CoarseTriangles(const TTriangleBatch& b, const std::array<int, kCoarseLevels>& thresholds) {
    return Compact(b.Vertices, b.Tex, b.Edges, [&](int level) {
        std::vector<uint32_t> kept;
        const int threshold = thresholds[size_t(level)];
        if (threshold == 0) return kept;
        for (size_t t = 0; t < b.Sizes.size() && 3 * t + 2 < b.Indices.size(); ++t)
            if (b.Sizes[t] >= threshold) kept.insert(kept.end(), &b.Indices[3 * t], &b.Indices[3 * t] + 3);
        return kept;
    });
}

TCoarseCopy CoarseLines(const TLineBatch& b, const std::array<uint32_t, kCoarseLevels>& steps) {
    return Compact(b.Vertices, {}, {}, [&](int level) {
        const uint32_t step = steps[size_t(level)];
        return step > 1 ? Chords(b, step) : std::vector<uint32_t>{};
    });
}

}  // namespace tk3d
