// The batches of a scene being compiled: the batch of each state with room
// for the next primitive, the scene's box, and the memory the scene may
// still take.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "obj3d/CompiledScene.h"
#include "obj3d/compile/PointBounds.h"

namespace tk3d::compile {

// The vertices lately added to a state's triangle batches, found by a hash
// of their bits, so that a vertex equal to one of them is stored once:
// track strips share their arcs, terrain triangles their corners. A slot
// only names a candidate, taken when its vertex is equal bit for bit, so
// slots left from an earlier batch of the state do no harm.
class TRecentVertices {
public:
    // Adds `count` vertices (with their texture coordinates where `tex` is
    // not null) to `b`, each unless an equal recent one is there, and gives
    // the index in `b` of each.
    const uint32_t* Store(TTriangleBatch& b, const TSceneVertex* v, const TTexCoord* tex, size_t count);

private:
    template <bool kTextured>
    const uint32_t* StoreRun(TTriangleBatch& b, const TSceneVertex* v, const TTexCoord* tex, size_t count);

    static constexpr int kBits = 10;
    std::array<uint32_t, size_t(1) << kBits> fSlots{};
    std::vector<uint32_t> fWhere;
};

// The batch a primitive's triangles go to, and its recent vertices.
struct TFaceTarget {
    TTriangleBatch& Batch;
    TRecentVertices& Recent;
};

// The last few polylines written to line batches, where they start and how
// many vertices they have, so that a polyline drawn again (a rail drawn as
// a rail and again as an edge) can be found. An entry is only ever compared
// with the batch now written: equal vertices there are equal segments of it
// wherever the entry came from.
class TRecentPolylines {
public:
    bool Repeats(const std::vector<TSceneVertex>& batch, const TSceneVertex* v, size_t n) const {
        for (const TEntry& e : fEntries)
            if (e.Count == n && e.First + n <= batch.size() &&
                std::memcmp(&batch[e.First], v, n * sizeof(TSceneVertex)) == 0)
                return true;
        return false;
    }
    void Add(size_t first, size_t n) {
        fEntries[fNext] = {first, n};
        fNext = (fNext + 1) % kEntries;
    }

private:
    static constexpr size_t kEntries = 8;
    struct TEntry {
        size_t First = 0, Count = 0;
    };
    TEntry fEntries[kEntries];
    size_t fNext = 0;
};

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
    TFaceTarget Triangles(const TTriangleState& state, size_t vertices, size_t indices);
    // The batch of a line width (point size) and sides with room for
    // `count` more vertices.
    TLineBatch& Lines(float width, uint32_t sides, size_t count);
    TPointBatch& Points(float size, uint32_t sides, size_t count);
    TRecentPolylines& RecentLines() { return fRecentLines; }

    // The scene's box grown by the points in their order, as TBox3::Add
    // grows it by one point after the other.
    void AddToBox(const TDPoint* p, size_t n);

private:
    // Line (point) batches by width (size) and sides: the last batch of
    // each, and the entry asked for last (a width is drawn for long
    // stretches; entries are never erased, so it stays valid).
    struct TSizedIndex {
        using TLast = std::map<std::pair<float, uint32_t>, size_t>;
        TLast Last;
        TLast::iterator Recent;
        bool HasRecent = false;
    };
    template <class TBatch>
    static TBatch& SizedBatch(std::vector<TBatch>& batches, TSizedIndex& index, float size, uint32_t sides,
                              size_t count);

    // Notes in the spans of Triangles[faces] the lines written about now
    // (see TTriangleBatch::LineSpans).
    void NoteLines(size_t faces);
    // The same as faces are written to it.
    void FacesWritten(size_t faces);

    TCompiledScene& fScene;
    size_t fBytesLeft;
    TSizedIndex fLineBatch, fPointBatch;
    // The thin line batch of both sides written last, and the triangle
    // batches written since (an object's faces take a few states).
    size_t fLastLine = SIZE_MAX;
    static constexpr size_t kFacesSinceLines = 8;
    std::vector<size_t> fFacesSinceLines;
    TRecentPolylines fRecentLines;
    // Each state's last triangle batch (states are few).
    struct TLastTriangles {
        TTriangleState State;
        size_t At;
        std::unique_ptr<TRecentVertices> Recent = std::make_unique<TRecentVertices>();
    };
    std::vector<TLastTriangles> fLastTriangles;
};

// A batch's box grown by vertices.
void GrowBox(TBox3& box, const TSceneVertex* v, size_t n);

// Both run for every primitive.
inline void TSceneBatches::Spend(size_t bytes) {
    fBytesLeft -= std::min(bytes, fBytesLeft);
    if (Full()) fScene.Truncated = true;
}

inline void TSceneBatches::AddToBox(const TDPoint* p, size_t n) {
    TBox3& box = fScene.Box;
    if (n == 0) return;
    if (box.IsEmpty()) {
        box.Add(p->X, p->Y, p->Z);
        ++p, --n;
    }
    // A box holding a point never becomes empty again.
    GrowBounds(box, p, n);
}

}  // namespace tk3d::compile
