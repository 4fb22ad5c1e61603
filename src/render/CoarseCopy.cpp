#include "CoarseCopy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tk3d {

namespace {

constexpr uint32_t kUnused = std::numeric_limits<uint32_t>::max();

// Builds the copy from the levels' indices into the batch's arrays, the
// coarsest level first, so that each level's vertices lead the array.
template <class FLevel>
TCoarseCopy Compact(const std::vector<TSceneVertex>& vertices, const std::vector<TTexCoord>& tex,
                    FLevel indicesOfLevel) {
    TCoarseCopy copy;
    std::vector<uint32_t> remap(vertices.size(), kUnused);
    std::array<std::vector<uint32_t>, kCoarseLevels> levels;
    for (int level = kCoarseLevels - 1; level >= 0; --level)
        for (uint32_t i : indicesOfLevel(level)) {
            if (remap[i] == kUnused) {
                remap[i] = uint32_t(copy.Vertices.size());
                copy.Vertices.push_back(vertices[i]);
                if (!tex.empty()) copy.Tex.push_back(tex[i]);
            }
            levels[size_t(level)].push_back(remap[i]);
        }
    for (int level = 0; level < kCoarseLevels; ++level) {
        copy.Levels[size_t(level)] = {int64_t(copy.Indices.size()), int64_t(levels[size_t(level)].size())};
        copy.Indices.insert(copy.Indices.end(), levels[size_t(level)].begin(), levels[size_t(level)].end());
    }
    return copy;
}

// Calls visit(first, last) with the vertices that end each chord of up to
// `step` segments that continue one another (a curve drawn as a strip).
template <class FVisit>
void ForEachChord(const TLineBatch& b, uint32_t step, FVisit visit) {
    const uint32_t n = uint32_t(b.Vertices.size() / 2);
    const auto continues = [&](uint32_t seg) {
        const float* end = b.Vertices[2 * size_t(seg) + 1].Pos;
        const float* next = b.Vertices[2 * size_t(seg) + 2].Pos;
        return end[0] == next[0] && end[1] == next[1] && end[2] == next[2];
    };
    for (uint32_t first = 0; first < n;) {
        uint32_t last = first;
        while (last + 1 < n && last + 1 - first < step && continues(last)) ++last;
        visit(2 * first, 2 * last + 1);
        first = last + 1;
    }
}

// A corner for the chord from segment `first` to segment `last` (their
// face corners when the chord is one segment): the chord's start moved
// across it by the sum of the segments' face normals, so that the chord
// winds as their faces together.
TFaceCorner ChordCorner(const TLineBatch& b, uint32_t first, uint32_t last) {
    if (first == last) return b.Faces[first];
    const auto at = [](const float* p) { return std::array<double, 3>{p[0], p[1], p[2]}; };
    const auto minus = [](const std::array<double, 3>& p, const std::array<double, 3>& q) {
        return std::array<double, 3>{p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    };
    const auto cross = [](const std::array<double, 3>& u, const std::array<double, 3>& v) {
        return std::array<double, 3>{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    };
    std::array<double, 3> normal{};
    for (uint32_t seg = first; seg <= last; ++seg) {
        const auto a = at(b.Vertices[2 * size_t(seg)].Pos);
        const auto n = cross(minus(at(b.Vertices[2 * size_t(seg) + 1].Pos), a), minus(at(b.Faces[seg].Pos), a));
        for (int k = 0; k < 3; ++k) normal[size_t(k)] += n[size_t(k)];
    }
    const auto start = at(b.Vertices[2 * size_t(first)].Pos);
    const auto across = cross(normal, minus(at(b.Vertices[2 * size_t(last) + 1].Pos), start));
    const double length = std::sqrt(across[0] * across[0] + across[1] * across[1] + across[2] * across[2]);
    const double normalLength = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    // Faces that turn opposite ways, or a chord along their normal: the
    // first face decides.
    if (!(length > 0) || !std::isfinite(length)) return b.Faces[first];
    TFaceCorner c;
    for (int k = 0; k < 3; ++k) c.Pos[k] = float(start[size_t(k)] + across[size_t(k)] / normalLength);
    return c;
}

TSizeClass ChordSize(const TLineBatch& b, uint32_t first, uint32_t last) {
    const float* p = b.Vertices[first].Pos;
    const float* q = b.Vertices[last].Pos;
    return SizeClassOf(std::max({std::fabs(p[0] - q[0]), std::fabs(p[1] - q[1]), std::fabs(p[2] - q[2])}));
}

}  // namespace

TCoarseCopy CoarseTriangles(const TTriangleBatch& b, const TFaceCuts& cuts, TCutCounters& counters) {
    return Compact(b.Vertices, b.Tex, [&](int level) {
        std::vector<uint32_t> kept;
        const TFaceCut& cut = cuts[size_t(level)];
        if (cut.MinSize == 0) return kept;
        for (size_t t = 0; t < b.Sizes.size() && 3 * t + 2 < b.Indices.size(); ++t)
            if (cut.Keeps(b.Sizes[t], counters[size_t(level)]))
                kept.insert(kept.end(), &b.Indices[3 * t], &b.Indices[3 * t] + 3);
        return kept;
    });
}

TCoarseCopy CoarseLines(const TLineBatch& b, const std::array<TLineLevel, kCoarseLevels>& levels) {
    TCoarseCopy copy;
    const bool sided = b.Faces.size() * 2 == b.Vertices.size() && !b.Faces.empty();
    for (int level = kCoarseLevels - 1; level >= 0; --level) {
        const TLineLevel& l = levels[size_t(level)];
        const int64_t first = int64_t(copy.Vertices.size());
        if (l.Step > 1)
            ForEachChord(b, l.Step, [&](uint32_t from, uint32_t to) {
                if (l.MinSize != 0 && ChordSize(b, from, to) < l.MinSize) return;
                copy.Vertices.push_back(b.Vertices[from]);
                copy.Vertices.push_back(b.Vertices[to]);
                if (sided) copy.Faces.push_back(ChordCorner(b, from / 2, to / 2));
            });
        copy.Levels[size_t(level)] = {first, int64_t(copy.Vertices.size()) - first};
    }
    return copy;
}

void CountChordSizes(const TLineBatch& b, const std::array<uint32_t, kCoarseLevels>& steps,
                     std::array<TSizeHistogram, kCoarseLevels>& sizes) {
    for (int level = 0; level < kCoarseLevels; ++level)
        if (steps[size_t(level)] > 1)
            ForEachChord(b, steps[size_t(level)],
                         [&](uint32_t first, uint32_t last) { sizes[size_t(level)][ChordSize(b, first, last)] += 2; });
}

}  // namespace tk3d
