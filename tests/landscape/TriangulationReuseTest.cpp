// Reused triangulations must be those of the very points asked about.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "landscape/Delaunay.h"
#include "landscape/TriangulationReuse.h"
#include "layoutfile/Errors.h"

namespace tk3d {
namespace {

// Stored as a terrain holds them before triangulating: sorted by X, with
// runs of equal X, as a board of regular rows gives.
std::vector<dVertex> Board(uint32_t seed) {
    // The fixed seed gives the same board on every run, and slot 0 holds an empty dVertex because
    // vertices are counted from 1.
    std::mt19937 rng(seed);
    std::vector<dVertex> v{dVertex{}};
    // X takes one of 40 values 25 apart, so many points share an X and form runs; Z is a height
    // from 0 to 89 that does not affect the plan.
    for (int i = 0; i < 400; ++i) v.push_back({int(rng() % 40) * 25, int(rng() % 3000), int(rng() % 90), 0});
    // Sorting from begin() + 1 leaves slot 0 where it is.
    std::sort(v.begin() + 1, v.end(), [](const dVertex& a, const dVertex& b) { return std::pair(a.X, a.Y) < std::pair(b.X, b.Y); });
    // Points that repeat a plan position are dropped and the first of each is kept, so the board
    // has no coincident points and its size gives n.
    v.erase(std::unique(v.begin() + 1, v.end(), [](const dVertex& a, const dVertex& b) { return a.X == b.X && a.Y == b.Y; }), v.end());
    return v;
}

// Triangles 1 to count become one list of vertex indices, with slot 0 skipped, so equal lists mean
// the same triangles in the same slots with the same vertex order.
std::vector<int32_t> Flat(const std::vector<dTriangle>& tris, int32_t count) {
    std::vector<int32_t> out;
    for (int32_t k = 1; k <= count; ++k) out.insert(out.end(), {tris[size_t(k)].V0, tris[size_t(k)].V1, tris[size_t(k)].V2});
    return out;
}

TEST(TriangulationReuse, AnswersWhatTheTriangulationOfThosePointsIs) {
    const std::vector<dVertex> board = Board(11);
    // n counts the points without slot 0.
    const int32_t n = int32_t(board.size()) - 1;
    struct TCase {
        const char* what;
        std::function<void(std::vector<dVertex>&)> change;
    };
    const TCase cases[] = {
        {"the same points", [](std::vector<dVertex>&) {}},
        {"other heights", [](std::vector<dVertex>& v) { for (dVertex& p : v) p.Z += 7; }},
        {"one point moved", [](std::vector<dVertex>& v) { v[57].Y += 1; }},
        {"a run of one X in another order", [](std::vector<dVertex>& v) {
             // This finds the first pair of neighbours with equal X; the loop relies on the board
             // having such a run, which more than 40 points over 40 X values give.
             size_t i = 1;
             while (v[i + 1].X != v[i].X) ++i;
             // After the swap the points are still sorted by X and form the same set; only their
             // stored order differs, and the result must follow that order.
             std::swap(v[i], v[i + 1]);
         }},
        {"one point fewer", [](std::vector<dVertex>& v) { v.pop_back(); }},
    };
    std::vector<dTriangle> first;
    // This is the first call on this board, and its result is checked against a direct Triangulate
    // before any case is compared.
    const int32_t firstCount = TriangulateReusing(board, n, first);
    std::vector<dTriangle> direct;
    // ASSERT ends the test here, since the cases would mean nothing if the first result already
    // differed.
    ASSERT_EQ(Flat(first, firstCount), Flat(direct, Triangulate(board, n, direct)));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from its own copy of the board, so the changes never add up.
        std::vector<dVertex> v = board;
        c.change(v);
        // m is recomputed because "one point fewer" shortens the vector.
        const int32_t m = int32_t(v.size()) - 1;
        std::vector<dTriangle> reused, fresh;
        const int32_t count = TriangulateReusing(v, m, reused);
        // fresh is triangulated directly from the changed points, and whatever the earlier calls
        // left behind, the reused answer must equal it.
        EXPECT_EQ(Flat(reused, count), Flat(fresh, Triangulate(v, m, fresh)));
    }
}

TEST(TriangulationReuse, PointsTheMethodCannotTakeFailEveryTime) {
    // Far apart, some of these make the method meet three of equal Y; the
    // cluster makes the set large enough to be kept.
    std::vector<dVertex> v{dVertex{},           {-1500000000, 2000}, {-1499999999, 0}, {-1499999999, 2000},
                           {-1499999998, 2000}, {-999999998, 0},     {-499999999, 0},  {1500000000, 0},
                           {2000000000, 1000}};
    // This adds a 20 by 20 cluster of 400 points with small steps near X -1200000000.
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) v.push_back({-1200000000 + 7 * i, 500 + 3 * j, 0, 0});
    // Only X is sorted here, as in the stored form the method expects.
    std::sort(v.begin() + 1, v.end(), [](const dVertex& a, const dVertex& b) { return a.X < b.X; });
    // A second pass checks that the failure repeats and is not replaced by a result kept from the
    // first call.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<dTriangle> tris;
        EXPECT_THROW(TriangulateReusing(v, int32_t(v.size()) - 1, tris), ETk3dError) << "pass " << pass;
    }
}

}  // namespace
}  // namespace tk3d
