/*
 * Triangulates the vertices v[1..n] by inserting them one at a time into a growing mesh, and
 * serves as the reference the tests compare the fast core against. QuickSort must run on v[1..n]
 * first, because Triangulate retires a triangle for good once its circumcircle lies wholly left of
 * the current point, and that only holds for points taken in rising X. Triangulate copies the
 * vertices into 1-based doubles and encloses them in one large triangle. For each point it removes
 * every triangle whose circumcircle holds the point, and it fills the hole with triangles to the
 * new point. InCircle computes each circle once and caches it in the TTri. At the end, the
 * triangles that touch the enclosing corners are dropped.
 */
#include "LiteralTriangulation.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace tk3d::literal {

// Sorts the inclusive range lo..hi by partitioning around the X of the middle element. Elements
// equal to the pivot may be swapped across it, so the order among equal X values is not kept.
// Callers pass 1 and n, which leaves slot 0 untouched.
void QuickSort(std::vector<dVertex>& v, int32_t lo, int32_t hi) {
    int32_t i = lo, j = hi;
    const int32_t pivot = v[size_t((lo + hi) / 2)].X;
    do {
        while (v[size_t(i)].X < pivot) ++i;
        while (v[size_t(j)].X > pivot) --j;
        if (i <= j) {
            std::swap(v[size_t(i)], v[size_t(j)]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j) QuickSort(v, lo, j);
    if (i < hi) QuickSort(v, i, hi);
}

namespace {

// Holds three 1-based indices into the point array. known == 1 means that cx, cy and r already
// hold the circumcircle, so InCircle can skip recomputing it.
struct TTri {
    int32_t v[3] = {};
    int32_t known = 0;
    double cx = 0, cy = 0, r = 0;
};

struct TPt {
    double x, y;
};

// Finds the circumcentre as the crossing of two perpendicular edge bisectors. When an edge is
// nearly horizontal (dy < 1e-6), that edge's bisector is taken as the vertical line x = mid-x. The
// centre and radius are stored in t, so each later query costs only a distance test.
bool InCircle(double xp, double yp, TTri& t, const std::vector<TPt>& p) {
    const double x1 = p[size_t(t.v[0])].x, y1 = p[size_t(t.v[0])].y;
    const double x2 = p[size_t(t.v[1])].x, y2 = p[size_t(t.v[1])].y;
    const double x3 = p[size_t(t.v[2])].x, y3 = p[size_t(t.v[2])].y;
    const double eps = 1e-6;
    if (t.known != 1) {
        // If all three Y values agree within eps, no two bisectors can be used, so the call throws
        // instead of dividing by zero.
        if (std::fabs(y1 - y2) < eps && std::fabs(y2 - y3) < eps)
            throw std::runtime_error("INCIRCUM - F - Points are coincident !!");
        double xc, yc;
        if (std::fabs(y2 - y1) < eps) {
            const double m2 = -(x3 - x2) / (y3 - y2);
            xc = (x2 + x1) / 2;
            yc = m2 * (xc - (x2 + x3) / 2) + (y2 + y3) / 2;
        } else if (std::fabs(y3 - y2) < eps) {
            const double m1 = -(x2 - x1) / (y2 - y1);
            xc = (x3 + x2) / 2;
            yc = m1 * (xc - (x1 + x2) / 2) + (y1 + y2) / 2;
        } else {
            const double m1 = -(x2 - x1) / (y2 - y1);
            const double m2 = -(x3 - x2) / (y3 - y2);
            if (m1 != m2) {
                xc = (m1 * ((x1 + x2) / 2) - m2 * ((x2 + x3) / 2) + (y2 + y3) / 2 - (y1 + y2) / 2) / (m1 - m2);
                yc = m1 * (xc - (x1 + x2) / 2) + (y1 + y2) / 2;
            } else {
                xc = (x1 + x2 + x3) / 3;
                yc = (y1 + y2 + y3) / 3;
            }
        }
        const double dx = x2 - xc, dy = y2 - yc;
        t.cx = xc;
        t.cy = yc;
        t.r = std::sqrt(dx * dx + dy * dy);
        t.known = 1;
    }
    const double dx = xp - t.cx, dy = yp - t.cy;
    // The comparison is <=, so a point exactly on the circle counts as inside, and its triangle is
    // removed.
    return dx * dx + dy * dy <= t.r * t.r;
}

}  // namespace

std::vector<TTriple> Triangulate(const std::vector<dVertex>& v, int32_t n) {
    // Slot 0 is unused, slots 1..n hold the vertices, and slots n+1..n+3 hold the enclosing
    // triangle.
    std::vector<TPt> p(size_t(n) + 4);
    double xmin = v[1].X, xmax = xmin, ymin = v[1].Y, ymax = ymin;
    for (int32_t i = 1; i <= n; ++i) {
        p[size_t(i)] = {double(v[size_t(i)].X), double(v[size_t(i)].Y)};
        xmin = std::min(xmin, p[size_t(i)].x);
        xmax = std::max(xmax, p[size_t(i)].x);
        ymin = std::min(ymin, p[size_t(i)].y);
        ymax = std::max(ymax, p[size_t(i)].y);
    }
    // The enclosing triangle spans 100 times the larger extent. For points in 0..10, dmax = 1000
    // and the mid point is (5, 5), which gives the corners (-1995, -995), (5, 2005) and (2005,
    // -995).
    const double dmax = std::max(xmax - xmin, ymax - ymin) * 100;
    const double xmid = std::trunc((xmax + xmin) / 2), ymid = std::trunc((ymax + ymin) / 2);
    p[size_t(n) + 1] = {std::nearbyint(xmid - 2 * dmax), std::nearbyint(ymid - dmax)};
    p[size_t(n) + 2] = {xmid, std::nearbyint(ymid + 2 * dmax)};
    p[size_t(n) + 3] = {std::nearbyint(xmid + 2 * dmax), std::nearbyint(ymid - dmax)};

    // The initial capacity of 4n+10 slots is doubled when new triangles reach it, and the complete
    // flags are resized with it.
    std::vector<TTri> tri(size_t(n) * 4 + 10);
    std::vector<bool> complete(tri.size());
    tri[1] = {{n + 1, n + 2, n + 3}};
    int32_t ntri = 1;
    std::vector<std::pair<int32_t, int32_t>> edges;
    for (int32_t i = 1; i <= n; ++i) {
        const double xp = p[size_t(i)].x, yp = p[size_t(i)].y;
        edges.clear();
        int32_t j = 0;
        do {
            ++j;
            if (!complete[size_t(j)]) {
                const bool inside = InCircle(xp, yp, tri[size_t(j)], p);
                // The points arrive in rising X, so a circle whose right edge lies left of xp can
                // hold no later point. The triangle is marked complete and is never tested again.
                if (tri[size_t(j)].cx + tri[size_t(j)].r < xp) {
                    complete[size_t(j)] = true;
                } else if (inside) {
                    const TTri& t = tri[size_t(j)];
                    edges.push_back({t.v[0], t.v[1]});
                    edges.push_back({t.v[1], t.v[2]});
                    edges.push_back({t.v[2], t.v[0]});
                    // Removes triangle j by moving the last triangle into its slot, carrying its
                    // complete flag along. j is stepped back so that the moved triangle is tested
                    // too.
                    tri[size_t(j)] = tri[size_t(ntri)];
                    tri[size_t(ntri)].known = 0;
                    complete[size_t(j)] = complete[size_t(ntri)];
                    --j;
                    --ntri;
                }
            }
        } while (j < ntri);
        // An edge listed twice, in opposite directions, lies between two removed triangles and so
        // inside the hole. Both copies are blanked to {0,0}, which no real edge can be, because
        // the indices are 1-based.
        for (size_t a = 0; a + 1 < edges.size(); ++a) {
            if (edges[a].first == 0 && edges[a].second == 0) continue;
            for (size_t b = a + 1; b < edges.size(); ++b) {
                if (edges[b].first == 0 && edges[b].second == 0) continue;
                if (edges[a].first == edges[b].second && edges[a].second == edges[b].first) {
                    edges[a] = {0, 0};
                    edges[b] = {0, 0};
                }
            }
        }
        for (const auto& e : edges) {
            if (e.first == 0 && e.second == 0) continue;
            ++ntri;
            if (size_t(ntri) >= tri.size()) {
                tri.resize(tri.size() * 2);
                complete.resize(tri.size());
            }
            // Each remaining boundary edge of the hole, joined to point i, forms a new triangle
            // with no cached circle.
            tri[size_t(ntri)] = {{e.first, e.second, i}};
            complete[size_t(ntri)] = false;
        }
    }
    // Triangles that use any corner of the enclosing triangle (index > n) are removed by the same
    // move-last-and-revisit step, so the output follows slot order and not insertion order.
    int32_t i = 0;
    do {
        ++i;
        TTri& t = tri[size_t(i)];
        if (t.v[0] > n || t.v[1] > n || t.v[2] > n) {
            t.v[0] = tri[size_t(ntri)].v[0];
            t.v[1] = tri[size_t(ntri)].v[1];
            t.v[2] = tri[size_t(ntri)].v[2];
            --i;
            --ntri;
        }
    } while (i < ntri);
    std::vector<TTriple> out;
    for (int32_t k = 1; k <= ntri; ++k) out.push_back({tri[size_t(k)].v[0], tri[size_t(k)].v[1], tri[size_t(k)].v[2]});
    return out;
}

}  // namespace tk3d::literal
