/*
 * Sorts a scene's primitives into batches and keeps every stored batch index right as new batches
 * are inserted. Triangles finds the last batch of a face state. When that batch's arrays are full,
 * it opens another right after it and shifts the indices of later batches by one; SizedBatch does
 * the same for lines and points, keyed by size and sides. TRecentVertices::Store appends a face's
 * vertices to a triangle batch, reusing an equal vertex that a hash slot remembers. Face batches
 * written since the last thin lines are recorded, so Lines can note on each one the span of line
 * vertices drawn after it.
 */
#include "obj3d/compile/SceneBatches.h"

#include <algorithm>
#include <cstring>

#include "obj3d/compile/GrowingArrays.h"
#include "obj3d/compile/PointBounds.h"

namespace tk3d::compile {

namespace {

// A batch with no indices yet takes any amount, so an element larger than the limits still gets a
// batch.
bool BatchHasRoom(const TTriangleBatch& b, size_t vertices, size_t indices) {
    return b.Indices.empty() ||
           (HasRoom(b.Vertices, vertices, kFaceBatchVertices) && HasRoom(b.Indices, indices, kFaceBatchIndices));
}

}  // namespace

// Starting at the first vertex and then adding it again leaves the bounds unchanged, so the result
// is right for any n > 0; only the two corners reach the TBox3.
void GrowBox(TBox3& box, const TSceneVertex* v, size_t n) {
    if (n == 0) return;
    TVertexBounds bounds;
    bounds.Start(*v);
    bounds.Add(v, n);
    float lo[3], hi[3];
    bounds.Get(lo, hi);
    box.Add(lo[0], lo[1], lo[2]);
    box.Add(hi[0], hi[1], hi[2]);
}

const uint32_t* TRecentVertices::Store(TTriangleBatch& b, const TSceneVertex* v, const TTexCoord* tex,
                                       size_t count) {
    // The result maps input vertex i to its index in the batch; fWhere only grows, and just its
    // first count entries belong to this call.
    if (count == 0) return fWhere.data();
    if (fWhere.size() < count) fWhere.resize(count);
    // Most faces are not textured: their loop carries no texture words.
    return tex ? StoreRun<true>(b, v, tex, count) : StoreRun<false>(b, v, nullptr, count);
}

template <bool kTextured>
const uint32_t* TRecentVertices::StoreRun(TTriangleBatch& b, const TSceneVertex* v, const TTexCoord* tex,
                                          size_t count) {
    // Every vertex is written after the stored ones and kept only when it
    // is new: whether it is cannot be guessed, so it decides no branch.
    size_t n = b.Vertices.size();
    // Room for all count vertices is taken first and trimmed to the new ones at the end: with n =
    // 10, count = 4 and two repeats, the array grows to 14 and is cut to 12.
    b.Vertices.resize(n + count);
    if (kTextured) b.Tex.resize(n + count);
    TSceneVertex* out = b.Vertices.data();
    TTexCoord* outTex = kTextured ? b.Tex.data() : nullptr;
    for (size_t i = 0; i < count; ++i) {
        uint64_t word[2], texWord = 0;
        std::memcpy(word, &v[i], sizeof word);
        if (kTextured) std::memcpy(&texWord, &tex[i], sizeof texWord);
        const uint64_t key =
            word[0] * 0x9e3779b97f4a7c15ULL ^ word[1] * 0xc2b2ae3d27d4eb4fULL ^ texWord * 0x165667b19e3779f9ULL;
        // Vertices that fall in the same slot replace each other, so a repeat is found only while
        // its slot still names it; a miss stores the vertex again rather than reusing it.
        uint32_t& slot = fSlots[key >> (64 - kBits)];
        // A slot past the stored vertices (left from an earlier batch) is
        // read at 0, which exists (count > 0), and does not count.
        const bool stored = slot < n;
        const size_t at = stored ? slot : 0;
        uint64_t there[2], thereTex = 0;
        std::memcpy(there, &out[at], sizeof there);
        if (kTextured) std::memcpy(&thereTex, &outTex[at], sizeof thereTex);
        // The whole vertex and texture words are compared, so two different vertices that share a
        // slot are never merged; the bitwise & keeps the loop free of branches.
        const bool equal = stored & (there[0] == word[0]) & (there[1] == word[1]) & (thereTex == texWord);
        // Written at n even when it is a repeat; since n does not advance, the next new vertex
        // overwrites it.
        out[n] = v[i];
        if (kTextured) outTex[n] = tex[i];
        const uint32_t where = equal ? uint32_t(at) : uint32_t(n);
        slot = where;
        fWhere[i] = where;
        n += equal ? 0 : 1;
    }
    b.Vertices.resize(n);
    if (kTextured) b.Tex.resize(n);
    return fWhere.data();
}

// Holds at most kFacesSinceLines distinct batch indices, dropping the oldest when full.
void TSceneBatches::FacesWritten(size_t faces) {
    if (std::find(fFacesSinceLines.begin(), fFacesSinceLines.end(), faces) == fFacesSinceLines.end()) {
        if (fFacesSinceLines.size() == kFacesSinceLines) fFacesSinceLines.erase(fFacesSinceLines.begin());
        fFacesSinceLines.push_back(faces);
    }
    NoteLines(faces);
}

void TSceneBatches::NoteLines(size_t faces) {
    if (fLastLine >= fScene.Lines.size()) return;
    TTriangleBatch& b = fScene.Triangles[faces];
    const uint32_t at = uint32_t(fScene.Lines[fLastLine].Vertices.size());
    // The span reaches kLineSpanSlack past the line batch's current end on each side, clamped at
    // 0: at = 5 with a slack of 8 gives [0, 13). A span overlapping the last one of the same line
    // batch is merged into it.
    const uint32_t first = at - std::min(at, kLineSpanSlack), end = at + kLineSpanSlack;
    auto& spans = b.LineSpans;
    if (!spans.empty() && spans.back().Line == fLastLine && first <= spans.back().End)
        spans.back().End = std::max(spans.back().End, end);
    else
        spans.push_back({uint32_t(fLastLine), first, end});
}

TFaceTarget TSceneBatches::Triangles(const TTriangleState& s, size_t vertices, size_t indices) {
    auto it = std::find_if(fLastTriangles.begin(), fLastTriangles.end(), [&s](const auto& e) { return e.State == s; });
    if (it == fLastTriangles.end()) {
        fLastTriangles.push_back({s, fScene.Triangles.size()});
        fScene.Triangles.emplace_back().State = s;
        FacesWritten(fScene.Triangles.size() - 1);
        return {fScene.Triangles.back(), *fLastTriangles.back().Recent};
    }
    // The last batch of this state, or a new one after it.
    const size_t at = it->At;
    if (BatchHasRoom(fScene.Triangles[at], vertices, indices)) {
        FacesWritten(at);
        return {fScene.Triangles[at], *it->Recent};
    }
    ReturnRoom(fScene.Triangles[at]);
    // Inserting at at + 1 moves every later batch on by one, so each remembered index past at
    // follows it.
    for (auto& last : fLastTriangles) last.At += last.At > at ? 1 : 0;
    for (size_t& faces : fFacesSinceLines) faces += faces > at ? 1 : 0;
    it->At = at + 1;
    // The insertion can move the vector's storage, so references to triangle batches returned by
    // earlier calls are no longer usable.
    TTriangleBatch& b = *fScene.Triangles.emplace(fScene.Triangles.begin() + std::ptrdiff_t(at + 1));
    b.State = s;
    FacesWritten(at + 1);
    return {b, *it->Recent};
}

template <class TBatch>
TBatch& TSceneBatches::SizedBatch(std::vector<TBatch>& batches, TSizedIndex& index, float size, uint32_t sides,
                                  size_t count) {
    const std::pair<float, uint32_t> key{size, sides};
    // The entry for the last size and sides is cached, so repeated calls with the same key skip
    // the map lookup.
    if (!index.HasRecent || index.Recent->first != key) {
        const auto [found, added] = index.Last.try_emplace(key, batches.size());
        index.Recent = found;
        index.HasRecent = true;
        if (added) {
            batches.push_back({size, sides, {}, {}});
            return batches.back();
        }
    }
    const auto it = index.Recent;
    const size_t at = it->second;
    if (HasRoom(batches[at].Vertices, count)) return batches[at];
    ReturnRoom(batches[at]);
    // The new batch goes right after the full one, so it is drawn next and the order of the
    // drawing is unchanged.
    batches.insert(batches.begin() + std::ptrdiff_t(at + 1), TBatch{size, sides, {}, {}});
    for (auto& [other, i] : index.Last) i += i > at ? 1 : 0;
    it->second = at + 1;
    batches[at + 1].Vertices.reserve(kSegmentVertices);
    return batches[at + 1];
}

TLineBatch& TSceneBatches::Lines(float width, uint32_t sides, size_t count) {
    const size_t before = fScene.Lines.size();
    TLineBatch& b = SizedBatch(fScene.Lines, fLineBatch, width, sides, count);
    const size_t at = size_t(&b - fScene.Lines.data());
    // A batch put before others moves them on: so do the indices naming them.
    if (fScene.Lines.size() > before && at + 1 < fScene.Lines.size()) {
        // SIZE_MAX marks that no thin line batch has been noted yet; that value is left as it is.
        fLastLine += fLastLine != SIZE_MAX && fLastLine >= at ? 1 : 0;
        for (TTriangleBatch& t : fScene.Triangles)
            for (TLineSpan& span : t.LineSpans) span.Line += span.Line >= at ? 1 : 0;
    }
    // Lines after faces: the batches written since the last lines note them.
    if (IsThinLine(width) && sides == GL::FRONT_AND_BACK) {
        fLastLine = at;
        for (size_t f : fFacesSinceLines) NoteLines(f);
        fFacesSinceLines.clear();
    }
    return b;
}

TPointBatch& TSceneBatches::Points(float size, uint32_t sides, size_t count) {
    return SizedBatch(fScene.Points, fPointBatch, size, sides, count);
}

}  // namespace tk3d::compile
