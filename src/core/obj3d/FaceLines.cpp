#include "obj3d/FaceLines.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tk3d {

namespace {

constexpr int32_t kEmpty = -1;
// A bit for every so many positions, of bits below the slot's: most
// vertices not in the batch are told by a bit that stays in the cache,
// without a slot's random read. Lines are looked up in several batches
// each (one for every state written with them).
constexpr int kFilterBits = 18;

bool SamePosition(const TSceneVertex& a, const TSceneVertex& b) {
    return std::memcmp(a.Pos, b.Pos, sizeof a.Pos) == 0;
}

// Runs of pairs each of which starts where the one before ends, three or
// more, become strips: a run of n segments takes n + 2 indices then
// instead of 2n.
void MakeStrips(TFaceLines& f) {
    const std::vector<uint16_t> all = std::move(f.Pairs);
    f.Pairs.clear();
    for (size_t k = 0; k < all.size();) {
        size_t end = k + 2;
        while (end < all.size() && all[end] == all[end - 1]) end += 2;
        if (end - k >= 6) {
            if (!f.Strips.empty()) f.Strips.push_back(kStripRestart);
            f.Strips.push_back(all[k]);
            for (size_t j = k + 1; j < end; j += 2) f.Strips.push_back(all[j]);
        } else {
            f.Pairs.insert(f.Pairs.end(), all.begin() + std::ptrdiff_t(k), all.begin() + std::ptrdiff_t(end));
        }
        k = end;
    }
}

}  // namespace

TFaceLineFinder::TFaceLineFinder(const std::vector<TLineBatch>& lines)
    : fLines(lines), fLinkable(lines.size()), fTaken(lines.size()) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const TLineBatch& b = lines[i];
        uint8_t color[4];
        fLinkable[i] = IsThinLine(b.Width) && !b.OneSided() && b.Vertices.size() >= 2 && b.OneColour(color);
    }
}

uint64_t TFaceLineFinder::KeyOf(const float pos[3]) {
    uint32_t word[3];
    std::memcpy(word, pos, sizeof word);
    return (uint64_t(word[0]) | uint64_t(word[1]) << 32) * 0x9e3779b97f4a7c15ULL ^
           uint64_t(word[2]) * 0xc2b2ae3d27d4eb4fULL;
}

size_t TFaceLineFinder::FilterBit(uint64_t key) const {
    return size_t(key >> (64 - fBits - kFilterBits)) & ((size_t(1) << kFilterBits) - 1);
}

void TFaceLineFinder::Index(const TTriangleBatch& faces) {
    // At least twice as many slots as vertices, so that probes stay short;
    // a small batch (one object's) fills few.
    const auto& v = faces.Vertices;
    fBits = std::max(int(std::bit_width(2 * v.size() - 1)), 4);
    fSlots.assign(size_t(1) << fBits, kEmpty);
    fFilter.assign((size_t(1) << kFilterBits) / 64, 0);
    fFaces = &faces;
    const size_t mask = fSlots.size() - 1;
    for (size_t i = 0; i < v.size(); ++i) {
        const uint64_t key = KeyOf(v[i].Pos);
        const size_t bit = FilterBit(key);
        fFilter[bit / 64] |= uint64_t(1) << (bit % 64);
        size_t slot = size_t(key >> (64 - fBits));
        for (; fSlots[slot] != kEmpty; slot = (slot + 1) & mask)
            if (SamePosition(v[size_t(fSlots[slot])], v[i])) break;
        if (fSlots[slot] == kEmpty) fSlots[slot] = int32_t(i);
    }
}

int32_t TFaceLineFinder::Find(const TSceneVertex& v) const {
    const uint64_t key = KeyOf(v.Pos);
    const size_t bit = FilterBit(key);
    if (!(fFilter[bit / 64] >> (bit % 64) & 1)) return kEmpty;
    for (size_t slot = size_t(key >> (64 - fBits));; slot = (slot + 1) & (fSlots.size() - 1)) {
        const int32_t at = fSlots[slot];
        if (at == kEmpty || SamePosition(fFaces->Vertices[size_t(at)], v)) return at;
    }
}

std::vector<TFaceLines> TFaceLineFinder::Take(const TTriangleBatch& faces) {
    std::vector<TFaceLines> out;
    // Faces GL does not draw, or more vertices than 16 bits reach, serve no
    // lines.
    if (faces.Indices.empty() || faces.Vertices.size() > kFaceBatchVertices) return out;
    bool indexed = false;
    for (const TLineSpan& span : faces.LineSpans) {
        if (span.Line >= fLines.size() || !fLinkable[span.Line]) continue;
        const TLineBatch& b = fLines[span.Line];
        const size_t size = b.Vertices.size();
        const size_t first = std::min<size_t>(span.First, size), end = std::min<size_t>(span.End, size);
        if (first + 1 >= end) continue;
        if (!indexed) Index(faces), indexed = true;
        std::vector<bool>& taken = fTaken[span.Line];
        if (taken.empty()) taken.resize(size);
        if (out.empty() || out.back().Line != span.Line) out.push_back({span.Line, {}, {}});
        std::vector<uint16_t>& pairs = out.back().Pairs;
        // The end of the last segment looked up, where the next one starts.
        size_t lastEnd = SIZE_MAX;
        int32_t lastEndAt = kEmpty;
        for (size_t i = first; i + 1 < end; ++i) {
            if (taken[i] || !b.Drawn(i)) continue;
            const int32_t a = i == lastEnd ? lastEndAt : Find(b.Vertices[i]);
            lastEnd = i + 1;
            lastEndAt = Find(b.Vertices[i + 1]);
            if (a == kEmpty || lastEndAt == kEmpty) continue;
            pairs.push_back(uint16_t(a));
            pairs.push_back(uint16_t(lastEndAt));
            taken[i] = true;
        }
    }
    std::erase_if(out, [](const TFaceLines& f) { return f.Pairs.empty(); });
    for (TFaceLines& f : out) MakeStrips(f);
    return out;
}

TFaceLineBytes FaceLineBytes(const std::vector<TTriangleBatch>& triangles, const std::vector<TLineBatch>& lines) {
    TFaceLineBytes bytes;
    TFaceLineFinder finder(lines);
    for (const TTriangleBatch& faces : triangles)
        for (const TFaceLines& f : finder.Take(faces))
            bytes.OnFaces += int64_t((f.Pairs.size() + f.Strips.size()) * sizeof(uint16_t));
    for (size_t i = 0; i < lines.size(); ++i) bytes.Lines.push_back(lines[i].UploadedBytes(finder.Taken(i)));
    return bytes;
}

}  // namespace tk3d
