// Arrays of batches that grow by whole segments, their memory supplied
// ahead of the writes.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "obj3d/CompiledScene.h"
#include "obj3d/PageSupply.h"
#include "platform/AllocatorTuning.h"

namespace tk3d::compile {

// Vertex arrays of large scenes run to hundreds of megabytes. Growing one
// array copies every vertex already written into memory the system must
// first supply, so a batch that reaches this many vertices goes on in a new
// batch of the same state placed right after it (drawn next, so the order
// of the triangles is unchanged), allocated at its full size at once.
constexpr size_t kSegmentVertices = size_t(1) << 20;
constexpr size_t kSegmentIndices = 3 * kSegmentVertices;
// Triangle batches end sooner (see kFaceBatchVertices).
constexpr size_t kFaceBatchIndices = 3 * kFaceBatchVertices;

// Room for `count` more elements in an array of a segment of `limit`. An
// array large already takes its whole segment instead of growing further
// by copying; small ones (small scenes) grow as vectors do. (Huge pages
// for the segments made opening slower: zeroing 2 MB at each fault cost
// more than the faults they saved.)
template <class T>
void MakeRoom(std::vector<T>& v, size_t count, size_t limit) {
    const size_t need = v.size() + count;
    if (need > v.capacity() && need >= limit / 16 && need <= limit) v.reserve(limit);
    // The new memory of a large array is supplied a block at a time as the
    // array reaches it: when the appended elements cross into a block, the
    // rest of it is populated (a page walk where another thread has done so
    // already), and the thread's supply is asked for the blocks up to
    // kAhead after it that were not asked for at the last crossing.
    constexpr uintptr_t kBlock = uintptr_t(256) << 10, kAhead = 8 * kBlock;
    if (v.capacity() < limit / 16 || need > v.capacity()) return;
    const uintptr_t end = uintptr_t(v.data() + v.size());
    const uintptr_t last = end + count * sizeof(T);
    if (end / kBlock == last / kBlock && !v.empty()) return;
    const uintptr_t capacityEnd = uintptr_t(v.data() + v.capacity());
    const auto blockEnd = [](uintptr_t p) { return (p / kBlock + 1) * kBlock; };
    const uintptr_t stop = std::min(blockEnd(last), capacityEnd);
    const auto at = [](uintptr_t p) { return reinterpret_cast<const void*>(p); };
    PopulatePages(at(end), at(stop));
    if (TPageSupply* supply = ThreadPageSupply()) {
        const uintptr_t asked = v.empty() ? stop : std::max(stop, blockEnd(end) + kAhead);
        supply->Request(at(asked), at(std::min(blockEnd(last) + kAhead, capacityEnd)));
    }
}

// Whether an array of a segment of `limit` takes `count` more elements.
template <class T>
bool HasRoom(const std::vector<T>& v, size_t count, size_t limit = kSegmentVertices) {
    return v.empty() || v.size() + count <= limit;
}

// Gives back the pages of the room an array reserved beyond its elements:
// pages written or supplied ahead of writes that never came would stay
// resident until the scene is uploaded (18 MB for a layout of 50,000
// pieces). A batch's room goes once the batch is closed, the rest with the
// finished scene.
template <class T>
void ReturnRoom(const std::vector<T>& v) {
    DiscardPages(v.data() + v.size(), v.data() + v.capacity());
}
inline void ReturnRoom(const TTriangleBatch& b) {
    ReturnRoom(b.Vertices), ReturnRoom(b.Indices), ReturnRoom(b.Tex), ReturnRoom(b.Sizes);
}
inline void ReturnRoom(const TLineBatch& b) { ReturnRoom(b.Vertices); }
inline void ReturnRoom(const TPointBatch& b) { ReturnRoom(b.Vertices), ReturnRoom(b.Faces); }
inline void ReturnRoom(const TCompiledScene& scene) {
    const auto batches = [](const auto& triangles, const auto& lines, const auto& points) {
        for (const TTriangleBatch& b : triangles) ReturnRoom(b);
        for (const TLineBatch& b : lines) ReturnRoom(b);
        for (const TPointBatch& b : points) ReturnRoom(b);
    };
    batches(scene.Triangles, scene.Lines, scene.Points);
    for (const TSceneShape& s : scene.Shapes) batches(s.Triangles, s.Lines, s.Points), ReturnRoom(s.Instances);
}

}  // namespace tk3d::compile
