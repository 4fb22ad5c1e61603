// A list of triangles as one strip: GL draws the same triangles from it, in
// the same order and with their corners in the same order, and nothing more.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "obj3d/TriangleStrips.h"

namespace tk3d {
namespace {

bool Degenerate(uint32_t a, uint32_t b, uint32_t c) { return a == b || b == c || a == c; }

// The triangles GL draws of a strip: (i, i + 1, i + 2) where i is even,
// (i + 1, i, i + 2) where it is odd, none of those with two equal corners.
std::vector<uint32_t> Drawn(const std::vector<uint32_t>& strip) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i + 2 < strip.size(); ++i) {
        const bool odd = i % 2 == 1;
        const uint32_t a = strip[odd ? i + 1 : i], b = strip[odd ? i : i + 1], c = strip[i + 2];
        if (!Degenerate(a, b, c)) out.insert(out.end(), {a, b, c});
    }
    return out;
}

// The whole triangles of a list that draw something.
std::vector<uint32_t> Drawable(const std::vector<uint32_t>& list) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i + 2 < list.size(); i += 3)
        if (!Degenerate(list[i], list[i + 1], list[i + 2])) out.insert(out.end(), {list[i], list[i + 1], list[i + 2]});
    return out;
}

struct TCase {
    std::string Name;
    std::vector<uint32_t> Triangles;
    // The strip is drawn instead of the list.
    bool Pays;
};

// Two quads halved as a quad strip is, starting at an even vertex k.
std::vector<uint32_t> QuadStrip(uint32_t first, uint32_t quads) {
    std::vector<uint32_t> t;
    for (uint32_t q = 0, k = first; q < quads; ++q, k += 2) t.insert(t.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
    return t;
}

TEST(TriangleStrips, DrawTheListsTrianglesInOrder) {
    std::vector<uint32_t> runs = QuadStrip(0, 5);
    const std::vector<uint32_t> strip = {20, 21, 22, 22, 21, 23, 22, 23, 24};
    runs.insert(runs.end(), strip.begin(), strip.end());
    const std::vector<uint32_t> more = QuadStrip(30, 3);
    runs.insert(runs.end(), more.begin(), more.end());
    runs.insert(runs.end(), {40, 41, 42});
    std::mt19937 random(7);
    std::vector<uint32_t> tangle;
    for (int i = 0; i < 3000; ++i) tangle.push_back(uint32_t(random() % 5));
    const std::vector<TCase> cases = {
        {"empty", {}, false},
        {"one triangle", {0, 1, 2}, false},
        {"a rest of indices", {0, 1, 2, 3, 4}, true},
        {"quads of a quad strip", QuadStrip(0, 8), true},
        {"a triangle strip", {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5}, true},
        {"a fan", {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}, false},
        {"separate triangles", {0, 1, 2, 3, 4, 5, 6, 7, 8}, false},
        {"separate quads", {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}, false},
        {"runs of both kinds", runs, true},
        {"triangles with equal corners", {0, 0, 1, 0, 1, 2, 1, 1, 1, 2, 1, 3}, false},
        {"a tangle of few vertices", tangle, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<uint32_t> s = TriangleStrip(c.Triangles);
        EXPECT_EQ(Drawn(s), Drawable(c.Triangles));
        EXPECT_EQ(TriangleStripLength(c.Triangles), s.size());
        EXPECT_EQ(StripPays(s.size(), c.Triangles.size()), c.Pays);
    }
}

}  // namespace
}  // namespace tk3d
