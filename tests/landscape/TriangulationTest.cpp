// The fast triangulation against the literal method, and what the terrain
// must do with the inputs the method cannot take as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "LiteralTriangulation.h"
#include "landscape/Delaunay.h"
#include "layoutfile/GlobalState.h"

namespace tk3d {
namespace {

std::vector<dVertex> Shuffled(std::vector<dVertex> pts, std::mt19937& rng) {
    std::shuffle(pts.begin(), pts.end(), rng);
    pts.insert(pts.begin(), dVertex{});
    return pts;
}

// Both ways over the same stored vertices: the same sorted order, the same
// triangles in the same slots with the same vertex order, or both failing.
void ExpectSameAsLiteral(const std::vector<dVertex>& stored, const std::string& what) {
    SCOPED_TRACE(what);
    TDelaunay fast;
    fast.fVertices = stored;
    fast.Build();

    std::vector<dVertex> sorted = stored;
    const int32_t n = int32_t(sorted.size()) - 1;
    literal::QuickSort(sorted, 1, n);
    ASSERT_EQ(fast.fVertices, sorted);
    std::vector<literal::TTriple> expected;
    bool failed = false;
    try {
        expected = literal::Triangulate(sorted, n);
    } catch (const std::runtime_error&) {
        failed = true;
    }
    if (failed) {
        EXPECT_EQ(fast.fBuildError, "INCIRCUM - F - Points are coincident !!");
        EXPECT_EQ(fast.fTriangleCount, 0);
        return;
    }
    ASSERT_EQ(fast.fBuildError, "");
    ASSERT_EQ(fast.fTriangleCount, int32_t(expected.size()));
    for (int32_t k = 1; k <= fast.fTriangleCount; ++k) {
        const dTriangle& t = fast.fTriangles[size_t(k)];
        ASSERT_EQ((literal::TTriple{t.V0, t.V1, t.V2}), expected[size_t(k - 1)]) << "slot " << k;
    }
}

std::vector<dVertex> Grid(int nx, int ny, int step, int x0 = 0, int y0 = 0) {
    std::vector<dVertex> g;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) g.push_back({x0 + i * step, y0 + j * step, (i * j) % 7, 0x8000});
    return g;
}

TEST(Triangulation, FastPathMakesTheLiteralMethodsDecisions) {
    std::mt19937 rng(12345);
    int cases = 0;
    // Random sets, small and large coordinates, with repeated X values.
    for (int k = 0; k < 150; ++k, ++cases) {
        const int n = 3 + int(rng() % 160);
        const int range = k % 3 == 0 ? 50 : (k % 3 == 1 ? 2000 : 2000000000);
        std::uniform_int_distribution<int> c(-range / 2, range / 2);
        std::vector<dVertex> pts;
        while (int(pts.size()) < n) {
            const dVertex v{c(rng), c(rng), int(rng() % 100), 0x8000};
            if (std::none_of(pts.begin(), pts.end(), [&](const dVertex& p) { return p.X == v.X && p.Y == v.Y; }))
                pts.push_back(v);
        }
        ExpectSameAsLiteral(Shuffled(pts, rng), "random " + std::to_string(k));
    }
    // Grids in every order: their diagonals are pure tie-breaking.
    for (int nx = 2; nx <= 19; nx += 1)
        for (int ny : {2, 3, 5, 8, 13}) {
            ++cases;
            ExpectSameAsLiteral(Shuffled(Grid(nx, ny, nx % 2 ? 100 : 37, -500, 20), rng),
                                "grid " + std::to_string(nx) + "x" + std::to_string(ny));
        }
    // Rectangular boards: four corners and inner height points.
    for (int k = 0; k < 120; ++k, ++cases) {
        const int w = 200 + int(rng() % 3000), d = 200 + int(rng() % 2000);
        std::vector<dVertex> pts{{0, 0, 0, 0}, {w, 0, 0, 0}, {w, d, 0, 0}, {0, d, 0, 0}};
        const int inner = int(rng() % 40);
        while (int(pts.size()) < 4 + inner) {
            const dVertex v{1 + int(rng() % unsigned(w - 1)), 1 + int(rng() % unsigned(d - 1)), int(rng() % 300), 0};
            if (std::none_of(pts.begin(), pts.end(), [&](const dVertex& p) { return p.X == v.X && p.Y == v.Y; }))
                pts.push_back(v);
        }
        // As stored: the corners first, as a new module starts.
        std::vector<dVertex> stored{dVertex{}};
        stored.insert(stored.end(), pts.begin(), pts.end());
        ExpectSameAsLiteral(stored, "board " + std::to_string(k));
    }
    // Points on a line.
    ExpectSameAsLiteral(Shuffled({{0, 5, 0, 0}, {10, 5, 0, 0}, {20, 5, 0, 0}, {30, 5, 0, 0}}, rng), "horizontal");
    ExpectSameAsLiteral(Shuffled({{5, 0, 0, 0}, {5, 10, 0, 0}, {5, 20, 0, 0}, {5, 30, 0, 0}}, rng), "vertical");
    EXPECT_GE(cases, 300);
}

// Larger sets, where the deleted regions are found far from where the
// search for each point starts.
TEST(Triangulation, LargeSetsMakeTheSameDecisions) {
    std::mt19937 rng(99);
    for (int k = 0; k < 3; ++k) {
        std::vector<dVertex> pts;
        std::uniform_int_distribution<int> c(0, k == 0 ? 3000 : 100000000);
        for (int i = 0; i < 3000; ++i) pts.push_back({c(rng), c(rng), i % 50, 0});
        std::sort(pts.begin(), pts.end(), [](const dVertex& a, const dVertex& b) { return std::pair(a.X, a.Y) < std::pair(b.X, b.Y); });
        pts.erase(std::unique(pts.begin(), pts.end(), [](const dVertex& a, const dVertex& b) { return a.X == b.X && a.Y == b.Y; }), pts.end());
        ExpectSameAsLiteral(Shuffled(pts, rng), "large random " + std::to_string(k));
    }
    ExpectSameAsLiteral(Shuffled(Grid(45, 40, 25), rng), "large grid");
    std::vector<dVertex> thinned = Grid(70, 60, 50);
    thinned.erase(std::remove_if(thinned.begin(), thinned.end(), [&](const dVertex&) { return rng() % 2 == 0; }),
                  thinned.end());
    ExpectSameAsLiteral(Shuffled(thinned, rng), "large thinned grid");
    std::vector<dVertex> board{dVertex{}, {0, 0, 0, 0}, {4000, 0, 0, 0}, {4000, 2500, 0, 0}, {0, 2500, 0, 0}};
    for (int i = 0; i < 1500; ++i) board.push_back({1 + int(rng() % 3999), 1 + int(rng() % 2499), int(rng() % 200), 0});
    std::sort(board.begin() + 5, board.end(), [](const dVertex& a, const dVertex& b) { return std::pair(a.X, a.Y) < std::pair(b.X, b.Y); });
    board.erase(std::unique(board.begin() + 5, board.end(), [](const dVertex& a, const dVertex& b) { return a.X == b.X && a.Y == b.Y; }), board.end());
    ExpectSameAsLiteral(board, "large board");
}

// Points the double-precision test finds exactly on, or a rounding away
// from, circles: clusters on one circle far from the origin and grids of
// wide spacing with tiny offsets. Here the rounded tests may leave gaps in
// the region of deleted triangles or fold the mesh.
TEST(Triangulation, NearlyCocircularPointsMakeTheSameDecisions) {
    struct TCase {
        const char* what;
        double radius;        // of the circle the points lie on; 0 for an offset grid, -1 a thinned one
        double centre;        // X of the circle's centre (Y is half of it)
        double spread;        // relative scatter of the radius
    };
    const TCase cases[] = {
        {"small circle far out", 10, -768130, 0},
        {"small circle very far out", 12, 879505170, 0},
        {"scattered circle far out", 10, 676830, 1e-9},
        {"offset grid", 0, 0, 0},
        {"thinned grid", -1, 0, 0},
    };
    // Sets on which the search through neighbours once went wrong: a gap
    // of rounding in the deleted region, a triangle without area met by
    // the walk, and sides the classic method pairs differently in a
    // folded mesh.
    const std::vector<std::vector<dVertex>> found{
        {{-768140, -384069}, {-768122, -384060}, {-768121, -384063}, {-768140, -384062}, {-768122, -384071},
         {-768130, -384055}, {-768136, -384057}, {-768125, -384057}, {-768127, -384075}},
        {{1000000, 4000002}, {4000000, 2000001}, {1000000, 5000002}, {1000000, 1}, {4000000, 2000000},
         {3000000, 6000000}, {0, 5000000}, {2000000, 5000001}, {1000000, 5000000}, {1000000, 5000001},
         {4000000, 4000002}, {2000000, 6000000}, {0, 6000000}},
        {{879505176, 439752597}, {879505179, 439752597}, {879505184, 439752583}, {879505183, 439752582},
         {879505165, 439752586}, {879505166, 439752591}, {879505180, 439752596}, {879505173, 439752597},
         {879505185, 439752588}, {879505172, 439752597}, {879505175, 439752597}, {879505184, 439752592},
         {879505183, 439752594}, {879505167, 439752594}},
        // A thinned grid: a cavity outline that is not one loop leaves
        // triangles that no neighbour leads to.
        {{500, 500}, {200, 500}, {400, 550}, {400, 350}, {300, 550}, {500, 100}, {350, 450}, {500, 250},
         {100, 450}, {500, 550}, {0, 100},   {150, 50},  {0, 250},   {200, 150}, {250, 350}, {500, 400},
         {450, 250}, {150, 250}, {250, 450}, {50, 0},    {100, 350}, {550, 350}, {350, 400}, {350, 350},
         {450, 200}, {500, 200}, {500, 350}, {250, 0},   {400, 100}, {100, 550}, {200, 550}, {300, 250},
         {100, 0},   {350, 200}, {0, 300},   {450, 550}, {250, 100}, {400, 150}, {150, 500}, {200, 400},
         {550, 300}, {0, 0},     {500, 450}, {300, 400}, {500, 50},  {200, 350}},
    };
    for (size_t k = 0; k < found.size(); ++k) {
        std::vector<dVertex> stored{dVertex{}};
        stored.insert(stored.end(), found[k].begin(), found[k].end());
        ExpectSameAsLiteral(stored, "found " + std::to_string(k));
    }
    std::mt19937 rng(2024);
    for (const TCase& c : cases)
        for (int k = 0; k < 400; ++k) {
            std::vector<dVertex> pts;
            const int n = c.radius < 0 ? 20 + int(rng() % 120) : 4 + int(rng() % 30);
            for (int q = 0; q < n; ++q) {
                if (c.radius == 0) {
                    pts.push_back({int(rng() % 5) * 1000000, int(rng() % 7) * 1000000 + int(rng() % 3), 0, 0});
                    continue;
                }
                if (c.radius < 0) {
                    pts.push_back({int(rng() % 12) * 50, int(rng() % 12) * 50, 0, 0});
                    continue;
                }
                const double a = double(rng() % 100000) * 2 * M_PI / 100000;
                const double r = c.radius * (1 + (double(rng() % 3) - 1) * c.spread);
                pts.push_back({int(std::lround(c.centre + r * std::cos(a))),
                               int(std::lround(c.centre / 2 + r * std::sin(a))), 0, 0});
            }
            std::sort(pts.begin(), pts.end(), [](const dVertex& a, const dVertex& b) { return std::pair(a.X, a.Y) < std::pair(b.X, b.Y); });
            pts.erase(std::unique(pts.begin(), pts.end(), [](const dVertex& a, const dVertex& b) { return a.X == b.X && a.Y == b.Y; }), pts.end());
            if (pts.size() < 3) continue;
            ExpectSameAsLiteral(Shuffled(pts, rng), std::string(c.what) + " " + std::to_string(k));
            if (HasFailure()) return;
        }
}

// Sum of the triangles' plan areas.
double PlanArea(const TDelaunay& t) {
    double sum = 0;
    for (int32_t k = 1; k <= t.fTriangleCount; ++k) {
        const dTriangle& tr = t.fTriangles[size_t(k)];
        const dVertex &a = t.Vertex(tr.V0), &b = t.Vertex(tr.V1), &c = t.Vertex(tr.V2);
        sum += std::fabs((double(b.X) - a.X) * (double(c.Y) - a.Y) - (double(c.X) - a.X) * (double(b.Y) - a.Y)) / 2;
    }
    return sum;
}

TEST(Triangulation, BoardsAreCoveredUpToTheirEdges) {
    std::mt19937 rng(7);
    for (int k = 0; k < 60; ++k) {
        TDelaunay t;
        const int w = 400 + int(rng() % 2000), d = 300 + int(rng() % 1500);
        for (const auto& [x, y] : {std::pair{0, 0}, {w, 0}, {w, d}, {0, d}}) t.AddVertex(x, y, true, 0, 0);
        for (int i = 0; i < 25; ++i) t.AddVertex(1 + int(rng() % unsigned(w - 1)), 1 + int(rng() % unsigned(d - 1)), true, 0, 5);
        t.Build();
        EXPECT_DOUBLE_EQ(PlanArea(t), double(w) * d) << k;
    }
}

TEST(Triangulation, FourPointsOfASquare) {
    TDelaunay t;
    for (const auto& [x, y] : {std::pair{0, 0}, {100, 0}, {0, 100}, {100, 100}}) t.AddVertex(x, y, true, 0, 0);
    t.Build();
    ASSERT_EQ(t.fTriangleCount, 2);
    const std::vector<TFPoint> normals = t.VertexNormals();
    for (int32_t i = 1; i < t.VertexEnd(); ++i) {
        EXPECT_EQ(normals[size_t(i)].X, 0);
        EXPECT_EQ(normals[size_t(i)].Y, 0);
        EXPECT_NE(normals[size_t(i)].Z, 0);
    }
}

TEST(Triangulation, FewerThanThreePointsLeaveNoTriangles) {
    TDelaunay t;
    for (const auto& [x, y] : {std::pair{0, 0}, {100, 0}, {0, 100}}) t.AddVertex(x, y, true, 0, 0);
    t.Build();
    ASSERT_EQ(t.fTriangleCount, 1);
    t.RemoveVertex(3);
    t.Build();
    EXPECT_EQ(t.fTriangleCount, 0);
}

TEST(Triangulation, RepeatedAndUnsortedStoredPoints) {
    std::mt19937 rng(3);
    std::vector<dVertex> pts = Shuffled(Grid(6, 6, 50), rng);
    TDelaunay clean;
    clean.fVertices = pts;
    clean.Build();
    ASSERT_GT(clean.fTriangleCount, 0);

    // The same points with some stored twice: the repeats are skipped.
    TDelaunay repeated;
    repeated.fVertices = pts;
    repeated.fVertices.push_back(pts[3]);
    repeated.fVertices.push_back(pts[17]);
    repeated.Build();
    EXPECT_EQ(repeated.fBuildError, "");
    EXPECT_EQ(repeated.VertexCount(), clean.VertexCount());
    EXPECT_EQ(repeated.fTriangleCount, clean.fTriangleCount);

    // Repeats that are not neighbours within a run of one X: the first of
    // each stays, with its own height, and the order is kept.
    TDelaunay column;
    column.fVertices = {dVertex{}, {0, 5, 1}, {0, 1, 2}, {0, 5, 3},
                        {0, 3, 4}, {0, 1, 5}, {7, 1, 6}, {9, 0, 7}};
    column.fSorted = true;
    column.Build();
    const std::vector<dVertex> kept{dVertex{}, {0, 5, 1}, {0, 1, 2}, {0, 3, 4}, {7, 1, 6}, {9, 0, 7}};
    EXPECT_EQ(column.fVertices, kept);

    // Marked sorted but not: sorted before triangulating.
    TDelaunay trusted;
    trusted.fVertices = pts;
    trusted.fSorted = true;
    trusted.Build();
    EXPECT_EQ(trusted.fVertices, clean.fVertices);
    EXPECT_EQ(trusted.fTriangleCount, clean.fTriangleCount);
}

// Far apart, these points make the method meet three of equal Y.
const std::vector<dVertex> kCoincident{{-1500000000, 2000}, {-1499999999, 0}, {-1499999999, 2000},
                                       {-1499999998, 2000}, {-999999998, 0},  {-499999999, 0},
                                       {1500000000, 0},     {2000000000, 1000}};

TEST(Triangulation, PointsTheMethodCannotTakeLeaveTheTerrainEmpty) {
    TDelaunay t;
    for (const dVertex& v : kCoincident) t.AddVertex(v.X, v.Y, true, 0, 0);
    EXPECT_NO_THROW(t.Build());
    EXPECT_EQ(t.fTriangleCount, 0);
    EXPECT_EQ(t.fBuildError, "INCIRCUM - F - Points are coincident !!");
}

TEST(Triangulation, FarCoordinatesStayInRange) {
    TDelaunay t;
    for (const auto& [x, y] : {std::pair{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MAX},
                               {INT32_MIN, INT32_MAX}, {0, 1}})
        t.AddVertex(x, y, true, 0, 0);
    t.Build();
    EXPECT_EQ(t.fTriangleCount, 4);
}

}  // namespace
}  // namespace tk3d
