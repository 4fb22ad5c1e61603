#include "obj3d/LineTables.h"

#include <algorithm>
#include <cstring>

namespace tk3d {

namespace {

// The table of the open window: its distinct vertices, found by a hash of
// their bits.
class TWindowTable {
public:
    TWindowTable() { fVertices.reserve(size_t(kLineWindowReach)); }

    void Open() {
        std::fill(fSlots.begin(), fSlots.end(), kEmpty);
        fVertices.clear();
    }
    const std::vector<TSceneVertex>& Vertices() const { return fVertices; }
    // The index of v in the table, added where it is not there.
    uint16_t Find(const TSceneVertex& v) {
        uint64_t word[2];
        std::memcpy(word, &v, sizeof word);
        size_t slot = size_t((word[0] * 0x9e3779b97f4a7c15ULL ^ word[1] * 0xc2b2ae3d27d4eb4fULL) >> (64 - kBits));
        for (;; slot = (slot + 1) & (kSlots - 1)) {
            const int32_t at = fSlots[slot];
            if (at == kEmpty) break;
            if (std::memcmp(&fVertices[size_t(at)], &v, sizeof v) == 0) return uint16_t(at);
        }
        const int32_t at = int32_t(fVertices.size());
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
    std::vector<TSceneVertex> fVertices;
    std::vector<int32_t> fSlots = std::vector<int32_t>(kSlots, kEmpty);
};

// Hands the windows of the segments drawn among the batch's vertices from
// `first` (`count` of them), but those `skip` marks, to the sink: Open() as one starts, its entries
// and indices in order, Close(table) as it ends.
template <class TSink>
void WalkWindows(const TLineBatch& b, int64_t first, int64_t count, const std::vector<bool>& skip, TSink& sink) {
    const auto& v = b.Vertices;
    const int64_t size = int64_t(v.size());
    const int64_t begin = std::clamp<int64_t>(first, 0, size);
    const int64_t end = count > size - begin ? size : begin + std::max<int64_t>(count, 0);
    const bool sided = b.OneSided();
    TWindowTable table;
    bool open = false;
    int64_t start = 0;  // the window's first segment
    int64_t next = 0;   // the first vertex without an entry yet
    // Lines of both sides: the end of the last segment, where a strip's
    // next one starts.
    int64_t lastEnd = -1;
    uint16_t lastEndIndex = 0;
    for (int64_t i = begin; i + 1 < end; ++i) {
        if (!b.Drawn(size_t(i)) || (!skip.empty() && skip[size_t(i)])) continue;
        // A segment adds three vertices to the table at most; its indices
        // (of one side: those of its end's entry) must stay within reach.
        const int64_t added = sided ? 3 : 2;
        if (!open || int64_t(table.Vertices().size()) + added > kLineWindowReach ||
            (sided && i + 1 - start >= kLineWindowReach)) {
            if (open) sink.Close(table.Vertices());
            sink.Open();
            table.Open();
            open = true;
            start = next = i;
            lastEnd = -1;
            if (sided) sink.Entry(0);
        }
        if (sided) {
            // Vertices between the window's segments that none of them draws
            // are read only where nothing takes their value: index 0 serves.
            for (; next <= i + 2; ++next) sink.Entry(next >= i ? table.Find(v[size_t(next)]) : 0);
            sink.Index(uint16_t(i - start));
            sink.Index(uint16_t(i + 1 - start));
        } else {
            sink.Index(i == lastEnd ? lastEndIndex : table.Find(v[size_t(i)]));
            lastEnd = i + 1;
            lastEndIndex = table.Find(v[size_t(i) + 1]);
            sink.Index(lastEndIndex);
        }
    }
    if (open) sink.Close(table.Vertices());
}

struct TSizeSink {
    TLineTableSize Size;
    void Open() {}
    void Entry(uint16_t) { ++Size.Entries; }
    void Index(uint16_t) { ++Size.Indices; }
    void Close(const std::vector<TSceneVertex>& table) {
        const int64_t n = int64_t(table.size());
        Size.Vertices += n;
        Size.Texels += (n + kLineTableWidth - 1) / kLineTableWidth * kLineTableWidth;
    }
};

}  // namespace

void TLineTables::Add(const TLineBatch& b, int64_t first, int64_t count, const std::vector<bool>& skip) {
    struct TSink {
        TLineTables& Out;
        void Open() {
            Out.Windows.push_back({int64_t(Out.Vertices.size()), 0, int64_t(Out.Entries.size()), 0,
                                   int64_t(Out.Indices.size()), 0});
        }
        void Entry(uint16_t e) { Out.Entries.push_back(e); }
        void Index(uint16_t i) { Out.Indices.push_back(i); }
        void Close(const std::vector<TSceneVertex>& table) {
            Out.Vertices.insert(Out.Vertices.end(), table.begin(), table.end());
            TLineWindow& w = Out.Windows.back();
            w.VertexCount = int64_t(Out.Vertices.size()) - w.FirstVertex;
            w.EntryCount = int64_t(Out.Entries.size()) - w.FirstEntry;
            w.IndexCount = int64_t(Out.Indices.size()) - w.FirstIndex;
        }
    } sink{*this};
    WalkWindows(b, first, count, skip, sink);
}

TLineTableSize LineTableSize(const TLineBatch& batch, const std::vector<bool>& skip) {
    TSizeSink sink;
    WalkWindows(batch, 0, int64_t(batch.Vertices.size()), skip, sink);
    return sink.Size;
}

}  // namespace tk3d
