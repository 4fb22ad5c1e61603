// The coarse copy of a batch holds what each level draws, the coarsest
// level's vertices first, so that no level's indices reach beyond the
// vertices it uses.
#include <gtest/gtest.h>

#include <algorithm>

#include "CoarseCopy.h"

namespace tk3d {
namespace {

TSceneVertex At(float x, float y) { return {{x, y, 0}, {0, 0, 0, 255}}; }

// The largest index of a level, or -1 without indices.
int64_t MaxIndex(const TCoarseCopy& c, int level) {
    const auto& l = c.Levels[size_t(level)];
    int64_t top = -1;
    for (int64_t i = l.First; i < l.First + l.Count; ++i) top = std::max<int64_t>(top, c.Indices[size_t(i)]);
    return top;
}

TEST(CoarseCopy, LevelsKeepTheirTrianglesWithTheCoarsestVerticesFirst) {
    // A small, a large and a middle quad (classes 1, 3, 2), as two triangles each.
    TTriangleBatch b;
    const float sides[] = {1, 100, 10};
    const TSizeClass classes[] = {1, 3, 2};
    for (int q = 0; q < 3; ++q) {
        const uint32_t base = uint32_t(b.Vertices.size());
        const float x = float(200 * q), s = sides[q];
        for (auto [dx, dy] : {std::pair{0.f, 0.f}, {s, 0.f}, {s, s}, {0.f, s}}) b.Vertices.push_back(At(x + dx, dy));
        b.Indices.insert(b.Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        b.Sizes.insert(b.Sizes.end(), 2, classes[q]);
    }
    TCutCounters counters{};
    const TCoarseCopy c = CoarseTriangles(b, {TFaceCut{2}, TFaceCut{3}, TFaceCut{3}}, counters);
    EXPECT_EQ(c.Levels[0].Count, 12);  // the large and the middle quad
    EXPECT_EQ(c.Levels[1].Count, 6);   // the large one
    EXPECT_EQ(c.Levels[2].Count, 6);
    EXPECT_EQ(c.Vertices.size(), 8u);
    EXPECT_EQ(MaxIndex(c, 2), 3);  // the large quad's four vertices lead
    EXPECT_EQ(MaxIndex(c, 0), 7);
    // The copy draws the large quad's corners where the batch does.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(c.Vertices[c.Indices[size_t(c.Levels[2].First + k)]].Pos[0], b.Vertices[b.Indices[6 + size_t(k)]].Pos[0]);
    // A stride takes every second triangle of the class below the cut.
    TCutCounters fresh{};
    EXPECT_EQ(CoarseTriangles(b, {TFaceCut{3, 2}, TFaceCut{3}, TFaceCut{3}}, fresh).Levels[0].Count, 6 + 3);
    // A level that leaves nothing out has nothing here.
    EXPECT_EQ(CoarseTriangles(b, {TFaceCut{}, TFaceCut{}, TFaceCut{3}}, counters).Levels[0].Count, 0);
}

// The segments of a level of a coarse copy of lines.
TLineSegments LevelSegments(const TCoarseLines& c, int level) {
    const auto& l = c.Levels[size_t(level)];
    const auto& v = c.Lines.Vertices;
    return SegmentsOf({c.Lines.Width, c.Lines.Sides, {v.begin() + l.First, v.begin() + l.First + l.Count}, {}});
}

TEST(CoarseCopy, LinesJoinInChordsOfWholeSegmentsPerLevel) {
    // A strip of eight segments along X and a lone segment apart.
    TLineBatch b;
    std::vector<TSceneVertex> strip;
    for (int i = 0; i <= 8; ++i) strip.push_back(At(float(i), 0));
    AppendPolyline(b, strip.data(), strip.size());
    const TSceneVertex lone[2] = {At(0, 5), At(1, 5)};
    AppendPolyline(b, lone, 2);
    const TCoarseLines c = CoarseLines(b, {TLineLevel{2}, TLineLevel{4}, TLineLevel{8}});
    EXPECT_EQ(LevelSegments(c, 0).Vertices.size(), 2u * (4 + 1));
    EXPECT_EQ(LevelSegments(c, 1).Vertices.size(), 2u * (2 + 1));
    // Each level is a run of its own strips, the coarsest first: the whole
    // strip as one chord, then the lone one.
    const TLineSegments coarsest = LevelSegments(c, 2);
    ASSERT_EQ(coarsest.Vertices.size(), 2u * (1 + 1));
    EXPECT_EQ(c.Levels[2].First, 0);
    EXPECT_EQ(coarsest.Vertices[0].Pos[0], 0);
    EXPECT_EQ(coarsest.Vertices[1].Pos[0], 8);
    EXPECT_EQ(coarsest.Vertices[2].Pos[1], 5);
    EXPECT_EQ(c.Levels[1].First, c.Levels[2].First + c.Levels[2].Count);
    // Chords that continue one another share their ends: the strip's four
    // chords take five vertices and a break, the lone one two and a break.
    EXPECT_EQ(c.Levels[0].Count, 6 + 3);
    EXPECT_EQ(c.Lines.Vertices.size(), 9u + 7 + 6);
    // A level of step 1 draws the batch itself and has nothing here.
    EXPECT_EQ(CoarseLines(b, {TLineLevel{1}, TLineLevel{2}, TLineLevel{2}}).Levels[0].Count, 0);
}

TEST(CoarseCopy, ChordSizesCountEachLevelsChords) {
    // A strip of six segments, continued by a strip of two from its end,
    // and a lone segment apart: runs of eight and of one.
    TLineBatch b;
    std::vector<TSceneVertex> strip;
    for (int i = 0; i <= 6; ++i) strip.push_back(At(float(i), 0));
    AppendPolyline(b, strip.data(), strip.size());
    const TSceneVertex on[3] = {At(6, 0), At(7, 0), At(8, 0)};
    AppendPolyline(b, on, 3, false);  // a strip of its own in the batch
    const TSceneVertex lone[2] = {At(0, 5), At(100, 5)};
    AppendPolyline(b, lone, 2);
    std::array<TSizeHistogram, kCoarseLevels> sizes{};
    CountChordSizes(b, {2, 1, 8}, sizes);
    const auto chords = [&](int level) {
        int64_t n = 0;
        for (int64_t count : sizes[size_t(level)]) n += count;
        return n / 2;
    };
    EXPECT_EQ(chords(0), 4 + 1);
    EXPECT_EQ(chords(1), 0);  // a step of 1 has no chords
    EXPECT_EQ(chords(2), 1 + 1);
    EXPECT_EQ(sizes[2][SizeClassOf(8)], 2);
    EXPECT_EQ(sizes[2][SizeClassOf(100)], 2);
}

// Which way (start, end, corner) turns seen from +Z.
float Turn(const TSceneVertex& a, const TSceneVertex& b, const TFaceCorner& c) {
    return (b.Pos[0] - a.Pos[0]) * (c.Pos[1] - a.Pos[1]) - (b.Pos[1] - a.Pos[1]) * (c.Pos[0] - a.Pos[0]);
}

TEST(CoarseCopy, ChordsOfOneSidesOutlinesWindAsTheirFaces) {
    // The outline of a square turning counter-clockwise seen from +Z, as a
    // run of segments that each carry a corner of the square, and the same
    // square turning the other way.
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        TLineBatch b;
        b.Sides = GL::FRONT;
        for (int i = 0; i < 4; ++i) {
            const int from = clockwise ? 4 - i : i, to = clockwise ? 3 - i : i + 1, across = clockwise ? 2 - i : i + 2;
            const auto p = [&](int k) { return At(corners[(k % 4 + 4) % 4][0], corners[(k % 4 + 4) % 4][1]); };
            AppendOutlineSegment(b, p(from), p(to), p(across));
        }
        const TCoarseLines c = CoarseLines(b, {TLineLevel{1}, TLineLevel{2}, TLineLevel{2}});
        for (int level : {1, 2}) {
            const TLineSegments l = LevelSegments(c, level);
            ASSERT_EQ(l.Vertices.size(), 4u);
            ASSERT_EQ(l.Faces.size() * 2, l.Vertices.size());
            for (size_t s = 0; s < l.Faces.size(); ++s) {
                const float turn = Turn(l.Vertices[2 * s], l.Vertices[2 * s + 1], l.Faces[s]);
                EXPECT_TRUE(clockwise ? turn < 0 : turn > 0) << "level " << level << " segment " << s;
            }
        }
    }
}

}  // namespace
}  // namespace tk3d
