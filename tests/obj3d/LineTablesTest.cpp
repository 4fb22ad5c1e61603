// Thin lines go up as tables of their distinct vertices and 16-bit indices:
// read back through the indices (and, for outlines of one side, through
// the entries of their strips), every window gives the segments of the
// batch in their order with the corners of their faces, no index leaves
// its window's table, and their size counted alone is what they hold.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "obj3d/CompiledScene.h"
#include "obj3d/LineStrips.h"
#include "obj3d/LineTables.h"

namespace tk3d {
namespace {

bool Same(const TSceneVertex& a, const TSceneVertex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The segments the tables draw, as SegmentsOf gives them, each index
// checked against its window first.
TLineSegments Drawn(const TLineBatch& b, const TLineTables& t) {
    TLineSegments s;
    for (const TLineWindow& w : t.Windows) {
        EXPECT_LE(w.VertexCount, kLineWindowReach);
        EXPECT_EQ(w.IndexCount % 2, 0);
        const auto vertex = [&](int64_t index) {
            EXPECT_GE(index, 0);
            EXPECT_LT(index, w.VertexCount);
            return t.Vertices[size_t(w.FirstVertex + index)];
        };
        // Three entries from an index: the vertex before, itself, after.
        const auto entry = [&](int64_t index, int k) {
            EXPECT_LT(index + 2, w.EntryCount);
            return vertex(t.Entries[size_t(w.FirstEntry + index + k)]);
        };
        for (int64_t j = w.FirstIndex; j < w.FirstIndex + w.IndexCount; j += 2) {
            const int64_t from = t.Indices[size_t(j)], to = t.Indices[size_t(j + 1)];
            if (!b.OneSided()) {
                s.Vertices.push_back(vertex(from));
                s.Vertices.push_back(vertex(to));
                continue;
            }
            EXPECT_EQ(to, from + 1);
            s.Vertices.push_back(entry(from, 1));
            s.Vertices.push_back(entry(to, 1));
            EXPECT_TRUE(Same(entry(to, 0), entry(from, 1)));
            const TSceneVertex corner = entry(to, 2);
            s.Faces.push_back({{corner.Pos[0], corner.Pos[1], corner.Pos[2]}});
        }
    }
    return s;
}

void ExpectSameSegments(const TLineSegments& a, const TLineSegments& b) {
    ASSERT_EQ(a.Vertices.size(), b.Vertices.size());
    for (size_t i = 0; i < a.Vertices.size(); ++i) EXPECT_TRUE(Same(a.Vertices[i], b.Vertices[i])) << i;
    ASSERT_EQ(a.Faces.size(), b.Faces.size());
    for (size_t i = 0; i < a.Faces.size(); ++i) EXPECT_EQ(std::memcmp(&a.Faces[i], &b.Faces[i], sizeof a.Faces[i]), 0);
}

TSceneVertex At(float x, float y, uint8_t shade = 0) { return {{x, y, 0}, {shade, 0, 0, 255}}; }

TEST(LineTables, WindowsDrawTheSegmentsOfTheBatch) {
    // A terrain of triangles whose outlines meet at shared corners; strips
    // the compiler would not make (a lone vertex, breaks alone, a segment
    // that runs into the end); and enough distinct vertices that their
    // tables take several windows.
    const auto terrain = [](TLineBatch& b, int size) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const TSceneVertex p = At(float(x), float(y), uint8_t(x)), q = At(float(x + 1), float(y)),
                                   r = At(float(x), float(y + 1));
                if (b.OneSided()) {
                    AppendOutlineSegment(b, p, q, r);
                    AppendOutlineSegment(b, q, r, p);
                    AppendOutlineSegment(b, r, p, q);
                } else {
                    const TSceneVertex loop[4] = {p, q, r, p};
                    AppendPolyline(b, loop, 4);
                }
            }
    };
    const auto bent = [](TLineBatch& b, int) {
        b.Vertices = {kLineBreak, At(1, 1), kLineBreak, kLineBreak, At(2, 2), At(3, 3),
                      At(4, 4), kLineBreak, At(5, 5), At(6, 6), At(7, 7)};
    };
    struct TCase {
        const char* name;
        void (*fill)(TLineBatch&, int);
        int size;
        size_t windows;
    };
    const TCase cases[] = {
        {"a small terrain", terrain, 8, 1},
        {"a terrain beyond one window", terrain, 300, 0},
        {"bent strips", bent, 0, 1},
        {"nothing", bent, 0, 1},
    };
    for (const uint32_t sides : {GL::FRONT_AND_BACK, GL::BACK})
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (sides == GL::BACK ? ", one side" : ""));
            TLineBatch b{1, sides, {}, {}};
            c.fill(b, c.size);
            if (std::string(c.name) == "nothing") b.Vertices.resize(3, kLineBreak);
            TLineTables t;
            t.Add(b, 0, int64_t(b.Vertices.size()));
            ExpectSameSegments(Drawn(b, t), SegmentsOf(b));
            // Counted without making them, the tables are as large.
            const TLineTableSize size = LineTableSize(b);
            EXPECT_EQ(size.Vertices, int64_t(t.Vertices.size()));
            EXPECT_EQ(size.Entries, int64_t(t.Entries.size()));
            EXPECT_EQ(size.Indices, int64_t(t.Indices.size()));
            EXPECT_GE(size.Texels, size.Vertices);
            EXPECT_LE(size.Texels, size.Vertices + (kLineTableWidth - 1) * int64_t(t.Windows.size()));
            if (c.windows == 0)
                EXPECT_GT(t.Windows.size(), 1u);
            else if (b.SegmentCount() > 0)
                EXPECT_EQ(t.Windows.size(), c.windows);
        }
}

}  // namespace
}  // namespace tk3d
