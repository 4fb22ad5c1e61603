// tk3d-terrain-bench: the terrain triangulation (sorting, triangles and
// vertex normals) on random and grid point sets of 10k, 50k and 200k
// points, side by side with a library Delaunay triangulation when one was
// found at configure time. Prints one table row per set.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "landscape/Delaunay.h"
#include "landscape/TriangulationReuse.h"

#ifdef TK3D_HAVE_CGAL
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#endif

namespace {

using TClock = std::chrono::steady_clock;

// A fixed sequence, so that every run measures the same sets.
uint64_t Next(uint64_t& state) {
    // The state moves on by a fixed step and is then scrambled with xor-shifts and multiplies. The
    // same starting state always yields the same numbers.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::vector<tk3d::dVertex> PointSet(int32_t n, bool grid) {
    std::vector<tk3d::dVertex> pts;
    // The side of the square is the smallest that fits n points: 10000 gives 100, 50000 gives 224
    // and 200000 gives 448.
    const auto side = int32_t(std::ceil(std::sqrt(double(n))));
    // The seed depends on both n and the kind of set, so each of the six sets differs but repeats
    // from run to run.
    uint64_t state = uint64_t(n) * 31 + (grid ? 7 : 0);
    if (grid) {
        // Rows 50 apart are filled until n is reached. For 50000 that is 223 full rows of 224
        // (49952 points) plus 48 in the last row.
        for (int32_t i = 0; i < side; ++i)
            for (int32_t j = 0; j < side && int32_t(pts.size()) < n; ++j)
                pts.push_back({i * 50, j * 50, int32_t(Next(state) % 200), 0x8000});
    } else {
        // Random positions cover the same square as the grid, side * 50 on each axis, so both sets
        // have about the same density.
        const uint32_t range = uint32_t(side) * 50;
        while (int32_t(pts.size()) < n)
            pts.push_back({int32_t(Next(state) % range), int32_t(Next(state) % range), int32_t(Next(state) % 200), 0x8000});
        // Sorting by X, then Y, brings equal positions together for the unique step that follows.
        std::sort(pts.begin(), pts.end(), [](const auto& a, const auto& b) { return std::pair(a.X, a.Y) < std::pair(b.X, b.Y); });
        // Points sharing a position are dropped, so a random set can end up below n. This is why
        // the table prints pts.size().
        pts.erase(std::unique(pts.begin(), pts.end(), [](const auto& a, const auto& b) { return a.X == b.X && a.Y == b.Y; }),
                  pts.end());
        // Stored in no particular order, as a planner adds them.
        for (size_t i = pts.size(); i > 1; --i) std::swap(pts[i - 1], pts[Next(state) % i]);
    }
    return pts;
}

double Seconds(TClock::time_point a, TClock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

struct TResult {
    // Starting far above any real time lets the first run's time win the min.
    double seconds = 1e9;
    int64_t triangles = 0;
};

TResult Ours(const std::vector<tk3d::dVertex>& pts) {
    TResult r;
    // The best of three runs is kept, which damps noise from caches and the scheduler.
    for (int run = 0; run < 3; ++run) {
        tk3d::TDelaunay t;
        t.fVertices.reserve(pts.size() + 1);
        t.fVertices.insert(t.fVertices.end(), pts.begin(), pts.end());
        // Each run works the triangles out instead of reusing the last run's.
        tk3d::ForgetTriangulations();
        const auto a = TClock::now();
        // Only Build is timed; copying the points in and forgetting earlier triangulations stay
        // outside the clock.
        t.Build();
        r.seconds = std::min(r.seconds, Seconds(a, TClock::now()));
        r.triangles = t.fTriangleCount;
    }
    return r;
}

#ifdef TK3D_HAVE_CGAL
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Triangulation_vertex_base_with_info_2<int32_t, K>;
using Tds = CGAL::Triangulation_data_structure_2<Vb>;
using Dt = CGAL::Delaunay_triangulation_2<K, Tds>;

// The library's triangulation, then the same area-weighted vertex normals.
TResult Library(const std::vector<tk3d::dVertex>& pts) {
    TResult r;
    std::vector<std::pair<K::Point_2, int32_t>> in;
    in.reserve(pts.size());
    // Each point carries its index into pts, so the faces can be mapped back to the heights for
    // the normals.
    for (size_t i = 0; i < pts.size(); ++i) in.push_back({K::Point_2(pts[i].X, pts[i].Y), int32_t(i)});
    for (int run = 0; run < 3; ++run) {
        const auto a = TClock::now();
        Dt dt;
        dt.insert(in.begin(), in.end());
        // The normals are built inside the timed stretch, so the library run covers the same work
        // as Build.
        std::vector<float> normals(3 * pts.size(), 0.0f);
        int64_t faces = 0;
        // Only finite faces count; the faces that join the hull to the library's point at infinity
        // are left out.
        for (auto f = dt.finite_faces_begin(); f != dt.finite_faces_end(); ++f) {
            const tk3d::dVertex& p0 = pts[size_t(f->vertex(0)->info())];
            const tk3d::dVertex& p1 = pts[size_t(f->vertex(1)->info())];
            const tk3d::dVertex& p2 = pts[size_t(f->vertex(2)->info())];
            const double ax = p2.X - p1.X, ay = p2.Y - p1.Y, az = p2.Z - p1.Z;
            const double bx = p0.X - p1.X, by = p0.Y - p1.Y, bz = p0.Z - p1.Z;
            // n is the cross product of p2 - p1 and p0 - p1, so its length is twice the triangle's
            // area.
            const double nx = by * az - bz * ay, ny = bz * ax - bx * az, nz = bx * ay - by * ax;
            const double area = std::sqrt(nx * nx + ny * ny + nz * nz) / 2;
            for (int k = 0; k < 3; ++k) {
                float* n = &normals[3 * size_t(f->vertex(k)->info())];
                // Each corner adds n scaled by the area, accumulated in floats.
                n[0] += float(nx * area);
                n[1] += float(ny * area);
                n[2] += float(nz * area);
            }
            ++faces;
        }
        r.seconds = std::min(r.seconds, Seconds(a, TClock::now()));
        r.triangles = faces;
    }
    return r;
}
#endif

}  // namespace

int main() {
    std::printf("%-8s %-6s %12s %12s %8s %12s %12s\n", "points", "set", "terrain s", "library s", "ratio",
                "triangles", "lib triangles");
    // Three sizes times two kinds give six rows.
    for (const int32_t n : {10000, 50000, 200000})
        for (const bool grid : {false, true}) {
            const std::vector<tk3d::dVertex> pts = PointSet(n, grid);
            const TResult ours = Ours(pts);
#ifdef TK3D_HAVE_CGAL
            const TResult lib = Library(pts);
            // A ratio above 1 means the terrain triangulation took longer than the library.
            std::printf("%-8zu %-6s %12.3f %12.3f %8.2f %12lld %12lld\n", pts.size(), grid ? "grid" : "random",
                        ours.seconds, lib.seconds, ours.seconds / lib.seconds, (long long)ours.triangles,
                        (long long)lib.triangles);
#else
            // Without the library the three library columns print a dash.
            std::printf("%-8zu %-6s %12.3f %12s %8s %12lld %12s\n", pts.size(), grid ? "grid" : "random",
                        ours.seconds, "-", "-", (long long)ours.triangles, "-");
#endif
        }
    return 0;
}
