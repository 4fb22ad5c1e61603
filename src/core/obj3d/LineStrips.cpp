/*
 * Builds the strips of a line batch and reads them back. AppendPolyline and AppendOutlineSegment
 * grow the batch's vertices and end each strip with kLineBreak; where the new piece begins where
 * the last strip ended, they overwrite that strip's tail instead of opening a new strip.
 * SegmentsOf walks the drawn segments with ForEachSegment and copies their vertex pairs, plus each
 * face corner for one-sided batches.
 */
#include "obj3d/LineStrips.h"

#include <cstring>

namespace tk3d {

namespace {

// Bytewise, so +0 and -0 differ and NaNs with equal bits match.
bool SameVertex(const TSceneVertex& a, const TSceneVertex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SamePosition(const TSceneVertex& a, const TSceneVertex& b) {
    return std::memcmp(a.Pos, b.Pos, sizeof a.Pos) == 0;
}

}  // namespace

size_t AppendPolyline(TLineBatch& batch, const TSceneVertex* v, size_t n, bool mayContinue) {
    auto& out = batch.Vertices;
    const size_t before = out.size();
    // A batch ends ..., last vertex, break.
    if (mayContinue && out.size() >= 2 && SameVertex(out[out.size() - 2], v[0])) {
        // The break goes and v[0] is skipped, since it equals the vertex before the break: the
        // strip runs on with v[1], one vertex shorter than a fresh start.
        out.pop_back();
        out.insert(out.end(), v + 1, v + n);
    } else {
        out.insert(out.end(), v, v + n);
    }
    out.push_back(kLineBreak);
    return out.size() - before;
}

size_t AppendOutlineSegment(TLineBatch& batch, const TSceneVertex& a, const TSceneVertex& b, const TSceneVertex& c,
                            bool mayContinue) {
    auto& out = batch.Vertices;
    const size_t before = out.size();
    // A batch ends ..., last vertex, corner of the last segment, break: the
    // corner becomes the next segment's end where it lies there.
    const size_t n = out.size();
    if (mayContinue && n >= 3 && SameVertex(out[n - 3], a) && SamePosition(out[n - 2], b)) {
        // Continuing reuses the old corner slot for b (same position, colour may differ) and the
        // old break slot for c, so the batch grows by 1 instead of 4.
        out[n - 2] = b;
        out[n - 1] = c;
    } else {
        out.push_back(a);
        out.push_back(b);
        out.push_back(c);
    }
    out.push_back(kLineBreak);
    return out.size() - before;
}

TLineSegments SegmentsOf(const TLineBatch& batch) {
    TLineSegments s;
    const auto& v = batch.Vertices;
    ForEachSegment(batch, [&](size_t i) {
        s.Vertices.push_back(v[i]);
        s.Vertices.push_back(v[i + 1]);
        // v[i + 2] is the corner the appenders place right after the segment's end.
        if (batch.OneSided()) s.Faces.push_back({{v[i + 2].Pos[0], v[i + 2].Pos[1], v[i + 2].Pos[2]}});
    });
    return s;
}

}  // namespace tk3d
