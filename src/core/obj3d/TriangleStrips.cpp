#include "obj3d/TriangleStrips.h"

namespace tk3d {

namespace {

// Hands the strip's indices to push(index) in order; last(k) is the k-th
// index from the end pushed so far (k = 1 the last).
//
// GL draws triangle i of a strip from indices (i, i + 1, i + 2) where i is
// even and (i + 1, i, i + 2) where it is odd: the odd ones keep the
// winding of the even ones, and their last corner stays last.
template <class TStrip>
void Strip(const std::vector<uint32_t>& triangles, TStrip& out) {
    const size_t count = triangles.size() / 3;
    const uint32_t* t = triangles.data();
    for (size_t i = 0; i < count; ++i, t += 3) {
        const uint32_t a = t[0], b = t[1], c = t[2];
        const size_t n = out.Size();
        // The next index makes triangle n - 2 of the strip.
        if (n >= 2) {
            const bool even = (n - 2) % 2 == 0;
            const uint32_t first = even ? out.Last(2) : out.Last(1), second = even ? out.Last(1) : out.Last(2);
            if (first == a && second == b) {
                out.Push(c);
                continue;
            }
        }
        // A new run: at an odd place where the triangle after it continues
        // it so (the second half of a quad), else at an even one.
        const bool odd = i + 1 < count && t[3] == a && t[4] == c;
        const uint32_t lead = odd ? b : a, follow = odd ? a : b;
        if (n > 0) {
            // Repeating the last index and the run's first makes only
            // triangles with two equal corners; one more repeat sets the
            // place's parity.
            const uint32_t last = out.Last(1);
            out.Push(last);
            if ((n + 2) % 2 != (odd ? 1u : 0u)) out.Push(last);
            out.Push(lead);
        } else if (odd) {
            out.Push(lead);
        }
        out.Push(lead);
        out.Push(follow);
        out.Push(c);
    }
}

struct TBuild {
    std::vector<uint32_t> Indices;
    size_t Size() const { return Indices.size(); }
    uint32_t Last(size_t k) const { return Indices[Indices.size() - k]; }
    void Push(uint32_t i) { Indices.push_back(i); }
};

// Counts, keeping the last two indices.
struct TCount {
    size_t N = 0;
    uint32_t Tail[2] = {};
    size_t Size() const { return N; }
    uint32_t Last(size_t k) const { return Tail[2 - k]; }
    void Push(uint32_t i) {
        Tail[0] = Tail[1];
        Tail[1] = i;
        ++N;
    }
};

}  // namespace

std::vector<uint32_t> TriangleStrip(const std::vector<uint32_t>& triangles) {
    TBuild out;
    Strip(triangles, out);
    return std::move(out.Indices);
}

size_t TriangleStripLength(const std::vector<uint32_t>& triangles) {
    TCount out;
    Strip(triangles, out);
    return out.N;
}

}  // namespace tk3d
