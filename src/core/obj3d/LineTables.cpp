#include "obj3d/LineTables.h"

#include <algorithm>
#include <cstring>

namespace tk3d {

namespace {

// The vertices of the open window's table found by a hash of their bits.
class TWindowTable {
public:
    explicit TWindowTable(std::vector<TSceneVertex>& vertices) : fVertices(vertices) {}

    void Open() {
        std::fill(fSlots.begin(), fSlots.end(), kEmpty);
        fFirst = fVertices.size();
    }
    // The index of v in the window's table, added where it is not there.
    uint16_t Find(const TSceneVertex& v) {
        uint64_t word[2];
        std::memcpy(word, &v, sizeof word);
        size_t slot = size_t((word[0] * 0x9e3779b97f4a7c15ULL ^ word[1] * 0xc2b2ae3d27d4eb4fULL) >> (64 - kBits));
        for (;; slot = (slot + 1) & (kSlots - 1)) {
            const int32_t at = fSlots[slot];
            if (at == kEmpty) break;
            if (std::memcmp(&fVertices[fFirst + size_t(at)], &v, sizeof v) == 0) return uint16_t(at);
        }
        const int32_t at = int32_t(fVertices.size() - fFirst);
        fSlots[slot] = at;
        fVertices.push_back(v);
        return uint16_t(at);
    }

private:
    // Twice the most vertices of a window: probes stay short.
    static constexpr int kBits = 17;
    static constexpr size_t kSlots = size_t(1) << kBits;
    static_assert(kSlots == 2 * size_t(kLineWindowReach));
    static constexpr int32_t kEmpty = -1;
    std::vector<TSceneVertex>& fVertices;
    std::vector<int32_t> fSlots = std::vector<int32_t>(kSlots, kEmpty);
    size_t fFirst = 0;
};

}  // namespace

void TLineTables::Add(const TLineBatch& b, int64_t first, int64_t count) {
    const auto& v = b.Vertices;
    const int64_t size = int64_t(v.size());
    const int64_t begin = std::clamp<int64_t>(first, 0, size);
    const int64_t end = count > size - begin ? size : begin + std::max<int64_t>(count, 0);
    const bool sided = b.OneSided();
    TWindowTable table(Vertices);
    bool open = false;
    int64_t start = 0;  // the window's first segment
    int64_t next = 0;   // the first vertex without an entry yet
    for (int64_t i = begin; i + 1 < end; ++i) {
        if (!b.Drawn(size_t(i))) continue;
        // A segment adds three vertices to the table at most; its indices
        // (of one side: those of its end's entry) must stay within reach.
        const int64_t added = sided ? 3 : 2;
        if (!open || int64_t(Vertices.size()) - Windows.back().FirstVertex + added > kLineWindowReach ||
            (sided && i + 1 - start >= kLineWindowReach)) {
            Windows.push_back({int64_t(Vertices.size()), 0, int64_t(Entries.size()), 0, int64_t(Indices.size()), 0});
            table.Open();
            open = true;
            start = next = i;
            if (sided) Entries.push_back(0);
        }
        if (sided) {
            // Vertices between the window's segments that none of them draws
            // are read only where nothing takes their value: index 0 serves.
            for (; next <= i + 2; ++next) Entries.push_back(next >= i ? table.Find(v[size_t(next)]) : 0);
            Indices.push_back(uint16_t(i - start));
            Indices.push_back(uint16_t(i + 1 - start));
        } else {
            Indices.push_back(table.Find(v[size_t(i)]));
            Indices.push_back(table.Find(v[size_t(i) + 1]));
        }
        TLineWindow& w = Windows.back();
        w.VertexCount = int64_t(Vertices.size()) - w.FirstVertex;
        w.EntryCount = int64_t(Entries.size()) - w.FirstEntry;
        w.IndexCount = int64_t(Indices.size()) - w.FirstIndex;
    }
}

}  // namespace tk3d
