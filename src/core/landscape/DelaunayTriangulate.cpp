// Incremental Delaunay insertion into a super-triangle, making exactly the
// decisions of the classic slot-by-slot method (which triangle goes where,
// which edges survive, in which order) without its scans: the triangles
// whose circle may hold a new point come from a grid of circle extents, and
// the slot moves of the classic deletion loop are replayed for those alone.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "landscape/Delaunay.h"
#include "layoutfile/Errors.h"

namespace tk3d {

namespace {

// The super-triangle is this many times the Part-sized one (which spans
// twice the extent): a smaller one leaves triangles along the hull out.
constexpr double kSuperScale = 100;
// Circles that would go into more grid cells than this are checked for
// every point instead.
constexpr int64_t kMaxCellsPerCircle = 1024;
// Points a new triangle must outlive before it is put into the grid.
constexpr int32_t kSettleSteps = 3;
// Edge lists up to this length are cancelled pairwise, longer ones by hash.
constexpr size_t kPairwiseEdges = 256;

class ECoincident : public ETk3dError {
public:
    ECoincident() : ETk3dError("INCIRCUM - F - Points are coincident !!") {}
};

struct TCircle {
    double cx = 0;
    double cy = 0;
    double r = 0;
};

// The circumcircle as the in-circle test finds it; false for three points
// of practically equal Y.
bool CircleThrough(double x1, double y1, double x2, double y2, double x3, double y3, TCircle& c) {
    constexpr double eps = TDelaunay::kCoincidenceEpsilon;
    if (std::fabs(y1 - y2) < eps && std::fabs(y2 - y3) < eps) return false;
    double xc, yc;
    if (std::fabs(y2 - y1) < eps) {
        const double m2 = -(x3 - x2) / (y3 - y2);
        const double mx2 = (x2 + x3) / 2, my2 = (y2 + y3) / 2;
        xc = (x2 + x1) / 2;
        yc = m2 * (xc - mx2) + my2;
    } else if (std::fabs(y3 - y2) < eps) {
        const double m1 = -(x2 - x1) / (y2 - y1);
        const double mx1 = (x1 + x2) / 2, my1 = (y1 + y2) / 2;
        xc = (x3 + x2) / 2;
        yc = m1 * (xc - mx1) + my1;
    } else {
        const double m1 = -(x2 - x1) / (y2 - y1);
        const double m2 = -(x3 - x2) / (y3 - y2);
        const double mx1 = (x1 + x2) / 2, mx2 = (x2 + x3) / 2;
        const double my1 = (y1 + y2) / 2, my2 = (y2 + y3) / 2;
        if (m1 != m2) {
            xc = (m1 * mx1 - m2 * mx2 + my2 - my1) / (m1 - m2);
            yc = m1 * (xc - mx1) + my1;
        } else {
            xc = (x1 + x2 + x3) / 3;
            yc = (y1 + y2 + y3) / 3;
        }
    }
    const double dx = x2 - xc, dy = y2 - yc;
    c = {xc, yc, std::sqrt(dx * dx + dy * dy)};
    return true;
}

bool InCircle(const TCircle& c, double px, double py) {
    const double dx = px - c.cx, dy = py - c.cy;
    return dx * dx + dy * dy <= c.r * c.r;
}

// A reference to a triangle record that may since have been reused.
struct TRef {
    int32_t id;
    uint32_t gen;
};

// Buckets of circles by the cells of the points' bounding box they can
// reach; the query for a point sees every live circle that may hold it.
class TCircleGrid {
public:
    TCircleGrid(double x0, double y0, double x1, double y1, int32_t n) : fX0(x0 - 1), fY0(y0 - 1), fX1(x1 + 1), fY1(y1 + 1) {
        const double w = fX1 - fX0, h = fY1 - fY0;
        const double cells = std::clamp(double(n) / 2, 1.0, 4e6);
        const double side = std::sqrt(w * h / cells);
        fNX = int32_t(std::clamp(std::floor(w / side), 1.0, 4096.0));
        fNY = int32_t(std::clamp(std::floor(h / side), 1.0, 4096.0));
        fCellW = w / fNX;
        fCellH = h / fNY;
        fCells.resize(size_t(fNX) * size_t(fNY));
    }

    void Insert(const TRef& ref, const TCircle& c) {
        if (!std::isfinite(c.cx) || !std::isfinite(c.cy) || !std::isfinite(c.r)) {
            fWide.push_back(ref);
            return;
        }
        // Conservative: the test squares a distance that may exceed the
        // radius by a few units in the last place, and the half widths
        // below come from the difference of two large squares.
        const double rr = c.r * (1 + 1e-12) + 1e-3;
        auto halfWidth = [rr](double centre, double lo, double hi, double& out) {
            const double d = centre < lo ? lo - centre : (centre > hi ? centre - hi : 0);
            if (d > rr) return false;
            out = std::sqrt(std::max(0.0, rr * rr - d * d)) + 3e-8 * rr + 1e-3;
            return true;
        };
        double hy;
        if (!halfWidth(c.cx, fX0, fX1, hy)) return;  // never reached by a point
        const double ay = std::max(c.cy - hy, fY0), by = std::min(c.cy + hy, fY1);
        if (ay > by) return;
        // Row by row, the cells the disc reaches: a long thin cap along a
        // slanted edge covers a band of cells, not its bounding box.
        const int32_t iy0 = CellY(ay), iy1 = CellY(by);
        fRows.clear();
        int64_t cells = 0;
        for (int32_t iy = iy0; iy <= iy1; ++iy) {
            const double lo = fY0 + iy * fCellH, hi = lo + fCellH;
            double hx;
            if (!halfWidth(c.cy, lo, hi, hx)) continue;
            const double ax = std::max(c.cx - hx, fX0), bx = std::min(c.cx + hx, fX1);
            if (ax > bx) continue;
            fRows.push_back({iy, CellX(ax), CellX(bx)});
            cells += fRows.back().x1 - fRows.back().x0 + 1;
        }
        if (cells > kMaxCellsPerCircle) {
            fWide.push_back(ref);
            return;
        }
        for (const TRow& row : fRows)
            for (int32_t ix = row.x0; ix <= row.x1; ++ix)
                fCells[size_t(row.y) * size_t(fNX) + size_t(ix)].push_back(ref);
    }

    // Calls keep(ref) for the candidates of (x, y); those it answers false
    // for are dropped from the grid.
    template <class F>
    void Query(double x, double y, F keep) {
        Filter(fCells[size_t(CellY(y)) * size_t(fNX) + size_t(CellX(x))], keep);
        Filter(fWide, keep);
    }

private:
    template <class F>
    static void Filter(std::vector<TRef>& list, F& keep) {
        size_t out = 0;
        for (size_t i = 0; i < list.size(); ++i)
            if (keep(list[i])) list[out++] = list[i];
        list.resize(out);
    }
    int32_t CellX(double x) const { return int32_t(std::clamp(std::floor((x - fX0) / fCellW), 0.0, double(fNX - 1))); }
    int32_t CellY(double y) const { return int32_t(std::clamp(std::floor((y - fY0) / fCellH), 0.0, double(fNY - 1))); }

    double fX0, fY0, fX1, fY1;
    int32_t fNX = 1, fNY = 1;
    double fCellW = 1, fCellH = 1;
    std::vector<std::vector<TRef>> fCells;
    std::vector<TRef> fWide;
    struct TRow {
        int32_t y, x0, x1;
    };
    std::vector<TRow> fRows;
};

struct TTri {
    int32_t v[3];
    TCircle circle;
    int32_t slot = 0;
    uint32_t gen = 0;
    bool alive = false;
    bool doomed = false;
};

struct TEdge {
    int32_t a;
    int32_t b;
};

// Removes every pair (a, b), (b, a): each edge with the first later
// reverse that is still there.
void CancelSharedEdges(std::vector<TEdge>& edges) {
    const size_t n = edges.size();
    auto removed = [](const TEdge& e) { return e.a == 0 && e.b == 0; };
    if (n <= kPairwiseEdges) {
        for (size_t j = 0; j + 1 < n; ++j) {
            if (removed(edges[j])) continue;
            for (size_t k = j + 1; k < n; ++k) {
                if (removed(edges[k])) continue;
                if (edges[j].a == edges[k].b && edges[j].b == edges[k].a) {
                    edges[j] = {0, 0};
                    edges[k] = {0, 0};
                    break;
                }
            }
        }
        return;
    }
    // In list order, each edge meets the earliest unmatched reverse before
    // it: the same pairs as above.
    auto key = [](int32_t a, int32_t b) { return (uint64_t(uint32_t(a)) << 32) | uint32_t(b); };
    std::unordered_map<uint64_t, std::vector<size_t>> open;
    for (size_t k = 0; k < n; ++k) {
        auto it = open.find(key(edges[k].b, edges[k].a));
        if (it != open.end() && !it->second.empty()) {
            const size_t j = it->second.front();
            it->second.erase(it->second.begin());
            edges[j] = {0, 0};
            edges[k] = {0, 0};
        } else {
            open[key(edges[k].a, edges[k].b)].push_back(k);
        }
    }
}

}  // namespace

int32_t Triangulate(const std::vector<dVertex>& v, int32_t n, std::vector<dTriangle>& tris) {
    std::vector<double> xs(size_t(n) + 4), ys(size_t(n) + 4);
    double xmin = v[1].X, xmax = xmin, ymin = v[1].Y, ymax = ymin;
    for (int32_t i = 1; i <= n; ++i) {
        xs[size_t(i)] = v[size_t(i)].X;
        ys[size_t(i)] = v[size_t(i)].Y;
        xmin = std::min(xmin, xs[size_t(i)]);
        xmax = std::max(xmax, xs[size_t(i)]);
        ymin = std::min(ymin, ys[size_t(i)]);
        ymax = std::max(ymax, ys[size_t(i)]);
    }
    // The super-triangle lies far outside the 32-bit range of the points.
    const double dmax = std::max(xmax - xmin, ymax - ymin);
    const double xmid = std::trunc((xmax + xmin) / 2), ymid = std::trunc((ymax + ymin) / 2);
    const double d = kSuperScale * dmax;
    xs[size_t(n) + 1] = std::nearbyint(xmid - 2 * d);
    ys[size_t(n) + 1] = std::nearbyint(ymid - d);
    xs[size_t(n) + 2] = xmid;
    ys[size_t(n) + 2] = std::nearbyint(ymid + 2 * d);
    xs[size_t(n) + 3] = std::nearbyint(xmid + 2 * d);
    ys[size_t(n) + 3] = std::nearbyint(ymid - d);

    std::vector<TTri> recs;
    std::vector<int32_t> freeIds;
    std::vector<int32_t> slots{0};  // slot -> record; slot 0 unused
    TCircleGrid grid(xmin, ymin, xmax, ymax, n);
    // New triangles wait here before they enter the grid: most of those at
    // the sweep's front, whose circles reach far into the empty part, are
    // gone again after a point or two.
    struct TRecent {
        TRef ref;
        int32_t born;
    };
    std::vector<TRecent> recent;
    int32_t step = 0;
    recs.reserve(size_t(n) * 2 + 16);
    slots.reserve(size_t(n) * 2 + 16);

    // Appends triangle (a, b, c) at the next slot. Its circle is first
    // needed by the next point; without one the method stops there.
    auto append = [&](int32_t a, int32_t b, int32_t c, bool lastPoint) {
        int32_t id;
        if (!freeIds.empty()) {
            id = freeIds.back();
            freeIds.pop_back();
        } else {
            id = int32_t(recs.size());
            recs.emplace_back();
        }
        TTri& t = recs[size_t(id)];
        t.v[0] = a;
        t.v[1] = b;
        t.v[2] = c;
        t.alive = true;
        t.doomed = false;
        t.slot = int32_t(slots.size());
        slots.push_back(id);
        const bool known = CircleThrough(xs[size_t(a)], ys[size_t(a)], xs[size_t(b)], ys[size_t(b)],
                                         xs[size_t(c)], ys[size_t(c)], t.circle);
        if (!known) {
            if (!lastPoint) throw ECoincident();
            return;
        }
        recent.push_back({{id, t.gen}, step});
    };
    append(n + 1, n + 2, n + 3, n == 0);

    std::vector<int32_t> doomed;
    std::vector<int32_t> doomedSlots;
    std::vector<TEdge> edges;
    for (int32_t i = 1; i <= n; ++i) {
        const double px = xs[size_t(i)], py = ys[size_t(i)];
        step = i;
        doomed.clear();
        // Whether a candidate stays a candidate for later points.
        auto visit = [&](const TRef& ref) {
            TTri& t = recs[size_t(ref.id)];
            if (!t.alive || t.gen != ref.gen) return false;
            // Complete: no later point (they come by ascending X) reaches it.
            if (t.circle.cx + t.circle.r < px) return false;
            if (!t.doomed && InCircle(t.circle, px, py)) {
                t.doomed = true;
                doomed.push_back(ref.id);
            }
            return true;
        };
        size_t kept = 0;
        for (const TRecent& r : recent) {
            if (!visit(r.ref)) continue;
            if (recs[size_t(r.ref.id)].doomed || i - r.born < kSettleSteps)
                recent[kept++] = r;
            else
                grid.Insert(r.ref, recs[size_t(r.ref.id)].circle);
        }
        recent.resize(kept);
        grid.Query(px, py, visit);

        // Replay the classic loop: it visits slots upwards and fills the
        // slot of a deleted triangle with the last one, which it visits next.
        doomedSlots.clear();
        for (int32_t id : doomed) doomedSlots.push_back(recs[size_t(id)].slot);
        std::sort(doomedSlots.begin(), doomedSlots.end());
        edges.clear();
        for (size_t k = 0; k < doomedSlots.size();) {
            const int32_t s = doomedSlots[k];
            const int32_t top = int32_t(slots.size()) - 1;
            if (s > top || !recs[size_t(slots[size_t(s)])].doomed) {
                ++k;
                continue;
            }
            const int32_t id = slots[size_t(s)];
            TTri& t = recs[size_t(id)];
            edges.push_back({t.v[0], t.v[1]});
            edges.push_back({t.v[1], t.v[2]});
            edges.push_back({t.v[2], t.v[0]});
            t.alive = false;
            t.doomed = false;
            ++t.gen;
            freeIds.push_back(id);
            const int32_t moved = slots[size_t(top)];
            slots.pop_back();
            if (s == top) {
                ++k;
                continue;
            }
            slots[size_t(s)] = moved;
            recs[size_t(moved)].slot = s;
            if (!recs[size_t(moved)].doomed) ++k;
        }

        CancelSharedEdges(edges);
        for (const TEdge& e : edges)
            if (e.a != 0 || e.b != 0) append(e.a, e.b, i, i == n);
    }

    int32_t count = int32_t(slots.size()) - 1;
    tris.assign(size_t(count) + 1, dTriangle{});
    for (int32_t s = 1; s <= count; ++s) {
        const TTri& t = recs[size_t(slots[size_t(s)])];
        tris[size_t(s)].V0 = t.v[0];
        tris[size_t(s)].V1 = t.v[1];
        tris[size_t(s)].V2 = t.v[2];
    }
    // Drop the triangles that use a super vertex, filling each gap with the
    // last triangle and looking at the gap again.
    int32_t j = 0;
    do {
        ++j;
        dTriangle& t = tris[size_t(j)];
        if (t.V0 > n || t.V1 > n || t.V2 > n) {
            const dTriangle& last = tris[size_t(count)];
            t.V0 = last.V0;
            t.V1 = last.V1;
            t.V2 = last.V2;
            --j;
            --count;
        }
    } while (j < count);
    tris.resize(size_t(count) + 1);
    return count;
}

}  // namespace tk3d
