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

bool SamePosition(const TSceneVertex& a, const TSceneVertex& b) {
    return a.Pos[0] == b.Pos[0] && a.Pos[1] == b.Pos[1] && a.Pos[2] == b.Pos[2];
}

// A chord: a run of drawn segments that continue one another (a curve
// drawn as a strip), from the one that starts at vertex First to the one
// that starts at Last, Count of them.
struct TChord {
    size_t First = 0, Last = 0;
    uint32_t Count = 0;
};

// Calls visit(k, chord) with each chord of each step k above 1: runs of up
// to that many segments. One walk serves every step, as whether a segment
// continues the one before does not depend on it.
template <size_t N, class FVisit>
void ForEachChord(const TLineBatch& b, const std::array<uint32_t, N>& steps, FVisit visit) {
    std::array<TChord, N> chords{};
    size_t previous = 0;
    bool any = false;
    ForEachSegment(b, [&](size_t i) {
        const bool continues = any && SamePosition(b.Vertices[previous + 1], b.Vertices[i]);
        for (size_t k = 0; k < N; ++k) {
            if (steps[k] <= 1) continue;
            TChord& c = chords[k];
            if (c.Count > 0 && (c.Count >= steps[k] || !continues)) {
                visit(int(k), c);
                c.Count = 0;
            }
            if (c.Count == 0) c.First = i;
            c.Last = i;
            ++c.Count;
        }
        previous = i;
        any = true;
    });
    for (size_t k = 0; k < N; ++k)
        if (chords[k].Count > 0) visit(int(k), chords[k]);
}

// A corner for the chord of segments (their face corner when the chord is
// one segment): the chord's start moved across it by the sum of the
// segments' face normals, so that the chord winds as their faces together.
TSceneVertex ChordCorner(const TLineBatch& b, const TChord& chord) {
    const auto& v = b.Vertices;
    const TSceneVertex& own = v[chord.First + 2];
    if (chord.Count == 1) return own;
    const auto at = [](const float* p) { return std::array<double, 3>{p[0], p[1], p[2]}; };
    const auto minus = [](const std::array<double, 3>& p, const std::array<double, 3>& q) {
        return std::array<double, 3>{p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    };
    const auto cross = [](const std::array<double, 3>& u, const std::array<double, 3>& w) {
        return std::array<double, 3>{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    };
    std::array<double, 3> normal{};
    for (size_t seg = chord.First; seg <= chord.Last; ++seg) {
        if (!b.Drawn(seg)) continue;
        const auto a = at(v[seg].Pos);
        const auto n = cross(minus(at(v[seg + 1].Pos), a), minus(at(v[seg + 2].Pos), a));
        for (int k = 0; k < 3; ++k) normal[size_t(k)] += n[size_t(k)];
    }
    const auto start = at(v[chord.First].Pos);
    const auto across = cross(normal, minus(at(v[chord.Last + 1].Pos), start));
    const double length = std::sqrt(across[0] * across[0] + across[1] * across[1] + across[2] * across[2]);
    const double normalLength = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    // Faces that turn opposite ways, or a chord along their normal: the
    // first face decides.
    if (!(length > 0) || !std::isfinite(length)) return own;
    TSceneVertex c{};
    for (int k = 0; k < 3; ++k) c.Pos[k] = float(start[size_t(k)] + across[size_t(k)] / normalLength);
    return DrawableLineVertex(c) ? c : own;
}

TSizeClass ChordSize(const TLineBatch& b, const TChord& chord) {
    const float* p = b.Vertices[chord.First].Pos;
    const float* q = b.Vertices[chord.Last + 1].Pos;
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

TCoarseLines CoarseLines(const TLineBatch& b, const std::array<TLineLevel, kCoarseLevels>& levels) {
    // One walk makes every level's strips, each level's its own (it is
    // drawn alone); they follow one another in one array, the coarsest
    // level first.
    std::array<TLineBatch, kCoarseLevels> own;
    std::array<uint32_t, kCoarseLevels> steps{};
    for (size_t level = 0; level < kCoarseLevels; ++level) steps[level] = levels[level].Step;
    ForEachChord(b, steps, [&](int level, const TChord& chord) {
        const TLineLevel& l = levels[size_t(level)];
        if (l.MinSize != 0 && ChordSize(b, chord) < l.MinSize) return;
        TLineBatch& lines = own[size_t(level)];
        const bool mayContinue = !lines.Vertices.empty();
        const TSceneVertex& start = b.Vertices[chord.First];
        const TSceneVertex& end = b.Vertices[chord.Last + 1];
        if (b.OneSided()) {
            AppendOutlineSegment(lines, start, end, ChordCorner(b, chord), mayContinue);
        } else {
            const TSceneVertex ends[2] = {start, end};
            AppendPolyline(lines, ends, 2, mayContinue);
        }
    });
    TCoarseLines copy;
    copy.Lines.Width = b.Width;
    copy.Lines.Sides = b.Sides;
    size_t total = 0;
    for (const TLineBatch& lines : own) total += lines.Vertices.size();
    copy.Lines.Vertices.reserve(total);
    for (int level = kCoarseLevels - 1; level >= 0; --level) {
        const std::vector<TSceneVertex>& v = own[size_t(level)].Vertices;
        copy.Levels[size_t(level)] = {int64_t(copy.Lines.Vertices.size()), int64_t(v.size())};
        copy.Lines.Vertices.insert(copy.Lines.Vertices.end(), v.begin(), v.end());
    }
    return copy;
}

void CountChordSizes(const TLineBatch& b, const std::array<uint32_t, kCoarseLevels>& steps,
                     std::array<TSizeHistogram, kCoarseLevels>& sizes) {
    ForEachChord(b, steps, [&](int level, const TChord& chord) { sizes[size_t(level)][ChordSize(b, chord)] += 2; });
}

}  // namespace tk3d
