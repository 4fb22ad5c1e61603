// Incremental Delaunay insertion into a super-triangle, making exactly the
// decisions of the classic slot-by-slot method (which triangle goes where,
// which edges survive, in which order) without its scans. The triangles
// whose circle holds a new point are found from the triangle that contains
// it, through their neighbours; the slot moves of the classic deletion
// loop are then replayed for those alone.
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

#include "landscape/Delaunay.h"
#include "layoutfile/Errors.h"

namespace tk3d {

namespace {

// The super-triangle is this many times the Part-sized one (which spans
// twice the extent): a smaller one leaves triangles along the hull out.
constexpr double kSuperScale = 100;
// Triangle tests that full scans (where the search cannot start) and odd
// triangles' tests may make in all.
constexpr int64_t kScanBudget = 200'000'000;
// Edge lists up to this length are cancelled pairwise, longer ones sorted.
constexpr size_t kPairwiseEdges = 24;
// A circle this close to holding the point still leads the search on, so
// that rounding in the test cannot cut the region of deleted triangles:
// the centre's error grows with the coordinates' size, not the radius, so
// the margin is a multiple of the rounding unit of their squared size.
constexpr double kNearRelative = 64 * std::numeric_limits<double>::epsilon();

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

struct alignas(64) TTri {
    int32_t v[3] = {};
    // The triangle across edge k (v[k] to v[k + 1]), or -1.
    int32_t nb[3] = {-1, -1, -1};
    TCircle circle;
    int32_t slot = 0;
    int32_t seen = 0;    // the point that last looked at it
    int32_t cavity = 0;  // the point whose circle test deletes it
    bool known = false;
    bool alive = false;
    // Without area, turned against the super-triangle or made from an
    // outline that was not one loop (its links may be missing): its circle
    // need not touch the region of the others that hold a point.
    bool odd = false;
};

struct TEdge {
    int32_t a;
    int32_t b;
    int32_t outer;  // the triangle on the other side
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
                    edges[j] = {0, 0, -1};
                    edges[k] = {0, 0, -1};
                    break;
                }
            }
        }
        return;
    }
    // In list order, each edge meets the earliest unmatched reverse before
    // it: the same pairs as above. Edges between the same two points are
    // brought together by sorting, which keeps their list order.
    auto pairKey = [](const TEdge& e) {
        const int32_t lo = std::min(e.a, e.b), hi = std::max(e.a, e.b);
        return (uint64_t(uint32_t(lo)) << 32) | uint32_t(hi);
    };
    std::vector<std::pair<uint64_t, uint32_t>> order(n);
    for (size_t k = 0; k < n; ++k) order[k] = {pairKey(edges[k]), uint32_t(k)};
    std::sort(order.begin(), order.end());
    std::vector<size_t> open[2];
    for (size_t g = 0; g < n;) {
        size_t end = g + 1;
        while (end < n && order[end].first == order[g].first) ++end;
        if (end - g > 1) {
            open[0].clear();
            open[1].clear();
            size_t heads[2] = {0, 0};
            for (size_t q = g; q < end; ++q) {
                const size_t k = order[q].second;
                const int dir = edges[k].a < edges[k].b ? 0 : 1;
                if (heads[1 - dir] < open[1 - dir].size()) {
                    const size_t j = open[1 - dir][heads[1 - dir]++];
                    edges[j] = {0, 0, -1};
                    edges[k] = {0, 0, -1};
                } else {
                    open[dir].push_back(k);
                }
            }
        }
        g = end;
    }
}

// Sorts distinct slot numbers. Those of one cavity mostly lie close
// together (its triangles are recent), where a bit per slot of their range
// orders them faster than comparing.
void SortSlots(std::vector<int32_t>& slots, std::vector<uint64_t>& bits) {
    if (slots.size() < 8) {
        std::sort(slots.begin(), slots.end());
        return;
    }
    const auto [lo, hi] = std::minmax_element(slots.begin(), slots.end());
    const int32_t base = *lo & ~63;
    const size_t words = size_t(*hi - base) / 64 + 1;
    if (words > 4 * slots.size()) {
        std::sort(slots.begin(), slots.end());
        return;
    }
    if (bits.size() < words) bits.resize(words);
    for (int32_t s : slots) bits[size_t(s - base) / 64] |= uint64_t(1) << ((s - base) % 64);
    slots.clear();
    for (size_t w = 0; w < words; ++w)
        for (uint64_t b = std::exchange(bits[w], 0); b != 0; b &= b - 1)
            slots.push_back(base + int32_t(w * 64) + std::countr_zero(b));
}

// The points, as doubles and as exact integers (the super vertices lie
// beyond 32 bits).
struct TPoints {
    std::vector<double> x, y;
    std::vector<int64_t> ix, iy;
    // The sign of the turn a -> b -> c: 1 when c lies left of a -> b. The
    // doubles decide unless rounding could have turned the sign.
    int Orient(int32_t a, int32_t b, int32_t c) const {
        const double ax = x[size_t(a)], ay = y[size_t(a)];
        const double l = (x[size_t(b)] - ax) * (y[size_t(c)] - ay), r = (y[size_t(b)] - ay) * (x[size_t(c)] - ax);
        const double det = l - r, bound = (std::fabs(l) + std::fabs(r)) * kOrientError;
        if (det > bound) return 1;
        if (det < -bound) return -1;
        const __int128 exact = __int128(ix[size_t(b)] - ix[size_t(a)]) * (iy[size_t(c)] - iy[size_t(a)]) -
                               __int128(iy[size_t(b)] - iy[size_t(a)]) * (ix[size_t(c)] - ix[size_t(a)]);
        return (exact > 0) - (exact < 0);
    }
    // Differences of the points are exact doubles; each product and the
    // difference of two round once.
    static constexpr double kOrientError = 4.0 * std::numeric_limits<double>::epsilon();
};

// A hint per cell of the points' bounds: the last point inserted there, to
// start the search for the next point from one of its triangles.
class THintGrid {
public:
    THintGrid(double x0, double y0, double x1, double y1, int32_t n) : fX0(x0), fY0(y0) {
        const double w = std::max(1.0, x1 - x0), h = std::max(1.0, y1 - y0);
        const double side = std::sqrt(w * h / std::clamp(double(n) / 4, 1.0, 4e6));
        fNX = int32_t(std::clamp(std::ceil(w / side), 1.0, 2048.0));
        fNY = int32_t(std::clamp(std::ceil(h / side), 1.0, 2048.0));
        fCellW = w / fNX;
        fCellH = h / fNY;
        fHints.assign(size_t(fNX) * size_t(fNY), -1);
    }
    int32_t& At(double x, double y) { return fHints[Index(CellX(x), CellY(y))]; }
    // The hint nearest to (x, y) for which usable(id) holds, within a few
    // cells; -1 when there is none.
    template <class F>
    int32_t Near(double x, double y, F usable) const {
        const int32_t cx = CellX(x), cy = CellY(y);
        for (int32_t r = 0; r <= kSearchCells; ++r)
            for (int32_t iy = std::max(0, cy - r); iy <= std::min(fNY - 1, cy + r); ++iy)
                for (int32_t ix = std::max(0, cx - r); ix <= std::min(fNX - 1, cx + r); ++ix) {
                    if (std::max(std::abs(ix - cx), std::abs(iy - cy)) != r) continue;
                    const int32_t id = fHints[Index(ix, iy)];
                    if (id >= 0 && usable(id)) return id;
                }
        return -1;
    }

private:
    static constexpr int32_t kSearchCells = 4;
    int32_t CellX(double x) const { return int32_t(std::clamp(std::floor((x - fX0) / fCellW), 0.0, double(fNX - 1))); }
    int32_t CellY(double y) const { return int32_t(std::clamp(std::floor((y - fY0) / fCellH), 0.0, double(fNY - 1))); }
    size_t Index(int32_t ix, int32_t iy) const { return size_t(iy) * size_t(fNX) + size_t(ix); }

    double fX0, fY0, fCellW = 1, fCellH = 1;
    int32_t fNX = 1, fNY = 1;
    std::vector<int32_t> fHints;
};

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
    TPoints pts;
    pts.ix.resize(xs.size());
    pts.iy.resize(ys.size());
    for (size_t i = 1; i < xs.size(); ++i) {
        pts.ix[i] = int64_t(xs[i]);
        pts.iy[i] = int64_t(ys[i]);
    }
    pts.x = xs;
    pts.y = ys;

    std::vector<TTri> recs;
    std::vector<int32_t> freeIds;
    std::vector<int32_t> slots{0};  // slot -> record; slot 0 unused
    THintGrid hints(xmin, ymin, xmax, ymax, n);
    std::vector<int32_t> vertexTri(size_t(n) + 4, -1);
    recs.reserve(size_t(n) * 2 + 16);
    slots.reserve(size_t(n) * 2 + 16);

    // The super-triangle's turn, which every proper triangle shares.
    const int turn = pts.Orient(n + 1, n + 2, n + 3);
    // Appends triangle (a, b, c) at the next slot; its circle follows.
    auto append = [&](int32_t a, int32_t b, int32_t c) {
        int32_t id;
        if (!freeIds.empty()) {
            id = freeIds.back();
            freeIds.pop_back();
        } else {
            id = int32_t(recs.size());
            recs.emplace_back();
        }
        // Field by field: a whole fresh record copied over a recycled one
        // stalls on its own stores.
        TTri& t = recs[size_t(id)];
        t.v[0] = a;
        t.v[1] = b;
        t.v[2] = c;
        t.nb[0] = t.nb[1] = t.nb[2] = -1;
        t.seen = 0;
        t.cavity = 0;
        t.alive = true;
        t.slot = int32_t(slots.size());
        slots.push_back(id);
        return id;
    };
    // A triangle's circle is first needed by the next point; without one
    // the method stops there.
    // Odd triangles, tested for every point apart from the search (some
    // listed twice or no longer odd; the list is pruned as it is read).
    std::vector<int32_t> odd;
    auto settle = [&](int32_t id, bool lastPoint, bool unlinked) {
        TTri& t = recs[size_t(id)];
        const int32_t a = t.v[0], b = t.v[1], c = t.v[2];
        t.known = CircleThrough(xs[size_t(a)], ys[size_t(a)], xs[size_t(b)], ys[size_t(b)], xs[size_t(c)],
                                ys[size_t(c)], t.circle);
        if (!t.known && !lastPoint) throw ECoincident();
        t.odd = unlinked || pts.Orient(a, b, c) != turn;
        if (t.odd) odd.push_back(id);
    };
    int32_t last = append(n + 1, n + 2, n + 3);
    settle(last, n == 0, false);

    // The triangle that holds point p, walking from `from` towards it; -1
    // where the walk leaves the mesh or goes round in circles (a mesh
    // folded by rounding).
    auto locate = [&](int32_t from, int32_t p) {
        int32_t t = from;
        const size_t limit = 64 + 4 * recs.size();
        for (size_t steps = 0; steps < limit; ++steps) {
            const TTri& tr = recs[size_t(t)];
            int k = 0;
            while (k < 3 && pts.Orient(tr.v[k], tr.v[(k + 1) % 3], p) * turn >= 0) ++k;
            if (k == 3) return t;
            t = tr.nb[k];
            if (t < 0) return -1;
        }
        return -1;
    };

    int64_t scanBudget = kScanBudget;
    std::vector<int32_t> stack;
    std::vector<int32_t> doomed;
    std::vector<int32_t> doomedSlots;
    std::vector<uint64_t> slotBits;
    std::vector<int32_t> removed;
    std::vector<TEdge> edges;
    // Per vertex: the new triangle of the current point whose side towards
    // the cavity starts, or ends, there.
    std::vector<std::pair<int32_t, int32_t>> startsAt(size_t(n) + 4, {0, -1}), endsAt(size_t(n) + 4, {0, -1});
    for (int32_t i = 1; i <= n; ++i) {
        const double px = xs[size_t(i)], py = ys[size_t(i)];
        // A triangle around a point inserted nearby.
        auto around = [&](int32_t vertex) {
            const int32_t id = vertexTri[size_t(vertex)];
            if (id < 0) return -1;
            const TTri& t = recs[size_t(id)];
            return t.alive && (t.v[0] == vertex || t.v[1] == vertex || t.v[2] == vertex) ? id : -1;
        };
        const int32_t near = hints.Near(px, py, [&](int32_t vertex) { return around(vertex) >= 0; });
        const int32_t start = near >= 0 ? around(near) : last;
        const int32_t seed = locate(start, i);

        // The classic test of one triangle: 1 when its circle holds the
        // point, 0 when it misses it by no more than rounding could, else -1.
        // Complete triangles (their circle ends left of the point) are no
        // longer tested.
        auto test = [&](const TTri& t) {
            if (!t.known) return -1;
            const bool complete = t.circle.cx + t.circle.r < px;
            const double dx = px - t.circle.cx, dy = py - t.circle.cy;
            const double dist = dx * dx + dy * dy, rr = t.circle.r * t.circle.r;
            if (!complete && dist <= rr) return 1;
            const double size =
                std::fabs(px) + std::fabs(py) + std::fabs(t.circle.cx) + std::fabs(t.circle.cy) + t.circle.r;
            return dist - rr <= kNearRelative * size * size ? 0 : -1;
        };
        // Every triangle whose circle holds the point, as the classic test
        // decides it, found through neighbours from the one that holds it.
        // Should the walk fail (a mesh folded by rounding) or the triangle
        // it ends in not hold the point in its circle, every triangle is
        // tested as the classic loop does, as long as the budget for that
        // lasts (points made to fold the mesh would cost quadratic time).
        doomed.clear();
        const bool scan = !(seed >= 0 && test(recs[size_t(seed)]) > 0) &&
                          scanBudget >= int64_t(slots.size());
        if (scan) {
            scanBudget -= int64_t(slots.size());
            for (size_t s = 1; s < slots.size(); ++s) {
                TTri& t = recs[size_t(slots[s])];
                if (test(t) > 0) {
                    t.cavity = i;
                    doomed.push_back(slots[s]);
                }
            }
        } else {
            // From the triangle that holds the point, whatever its own test,
            // and from the odd triangles whose circles come near it. Those
            // whose circles end left of the point never will again.
            stack.clear();
            if (scanBudget >= int64_t(odd.size())) {
                scanBudget -= int64_t(odd.size());
                size_t kept = 0;
                for (const int32_t id : odd) {
                    TTri& t = recs[size_t(id)];
                    if (!t.alive || !t.odd || (t.known && t.circle.cx + t.circle.r < px) || t.seen == i) continue;
                    odd[kept++] = id;
                    t.seen = i;
                    if (test(t) >= 0) stack.push_back(id);
                }
                odd.resize(kept);
            }
            const int32_t from = seed >= 0 ? seed : start;
            stack.push_back(from);
            recs[size_t(from)].seen = i;
            while (!stack.empty()) {
                const int32_t id = stack.back();
                stack.pop_back();
                TTri& t = recs[size_t(id)];
                if (!t.alive || t.cavity == i) continue;
                const int verdict = test(t);
                if (verdict > 0) {
                    t.cavity = i;
                    doomed.push_back(id);
                } else if (verdict < 0 && id != from) {
                    continue;
                }
                for (int32_t next : t.nb)
                    if (next >= 0 && recs[size_t(next)].seen != i) {
                        recs[size_t(next)].seen = i;
                        stack.push_back(next);
                    }
            }
        }

        // Replay the classic loop: it visits slots upwards and fills the
        // slot of a deleted triangle with the last one, which it visits next.
        // A triangle is doomed while it is alive with this point's mark.
        auto doomedNow = [&](int32_t id) { return recs[size_t(id)].alive && recs[size_t(id)].cavity == i; };
        doomedSlots.clear();
        for (int32_t id : doomed) doomedSlots.push_back(recs[size_t(id)].slot);
        SortSlots(doomedSlots, slotBits);
        removed.clear();
        for (size_t k = 0; k < doomedSlots.size();) {
            const int32_t s = doomedSlots[k];
            const int32_t top = int32_t(slots.size()) - 1;
            if (s > top) break;
            const int32_t id = slots[size_t(s)];
            if (!doomedNow(id)) {
                ++k;
                continue;
            }
            recs[size_t(id)].alive = false;
            removed.push_back(id);
            const int32_t moved = slots[size_t(top)];
            slots.pop_back();
            if (s == top) {
                ++k;
                continue;
            }
            slots[size_t(s)] = moved;
            recs[size_t(moved)].slot = s;
            if (!doomedNow(moved)) ++k;
        }

        // The cavity's outline: the sides of the deleted triangles, in the
        // order the classic loop lists them, less the sides two of them
        // share. A side whose neighbour was deleted too is shared when the
        // neighbour holds it reversed; should one not, the pairs are sought
        // among the sides themselves.
        edges.clear();
        bool paired = true;
        for (int32_t id : removed) {
            const TTri& t = recs[size_t(id)];
            for (int e = 0; e < 3; ++e) {
                const int32_t a = t.v[e], b = t.v[(e + 1) % 3], outer = t.nb[e];
                if (outer >= 0 && recs[size_t(outer)].cavity == i) {
                    const TTri& o = recs[size_t(outer)];
                    paired = paired && ((o.v[0] == b && o.v[1] == a) | (o.v[1] == b && o.v[2] == a) |
                                        (o.v[2] == b && o.v[0] == a));
                    continue;
                }
                edges.push_back({a, b, outer});
            }
        }
        // The outline of a cavity that is one piece is one loop: every point
        // on it starts one side and ends one. (Marked -i: the marks of the
        // new triangles, i, must not be taken for these.)
        for (const TEdge& e : edges) {
            paired = paired && startsAt[size_t(e.a)].first != -i && endsAt[size_t(e.b)].first != -i;
            startsAt[size_t(e.a)] = {-i, e.b};
            endsAt[size_t(e.b)] = {-i, e.a};
        }
        for (const TEdge& e : edges)
            paired = paired && startsAt[size_t(e.b)].first == -i && startsAt[size_t(e.b)].second != e.a;
        if (!paired) {
            edges.clear();
            for (int32_t id : removed) {
                const TTri& t = recs[size_t(id)];
                for (int e = 0; e < 3; ++e) edges.push_back({t.v[e], t.v[(e + 1) % 3], t.nb[e]});
            }
            CancelSharedEdges(edges);
        }
        freeIds.insert(freeIds.end(), removed.begin(), removed.end());
        for (const TEdge& e : edges) {
            if (e.a == 0 && e.b == 0) continue;
            const int32_t id = append(e.a, e.b, i);
            last = id;
            vertexTri[size_t(e.a)] = vertexTri[size_t(e.b)] = vertexTri[size_t(i)] = id;
            // Across (a, b): the triangle that was there, now facing this one.
            if (e.outer >= 0 && recs[size_t(e.outer)].alive) {
                TTri& o = recs[size_t(e.outer)];
                for (int k = 0; k < 3; ++k)
                    if (o.v[k] == e.b && o.v[(k + 1) % 3] == e.a) {
                        o.nb[k] = id;
                        recs[size_t(id)].nb[0] = e.outer;
                    }
            }
            startsAt[size_t(e.a)] = {i, id};
            endsAt[size_t(e.b)] = {i, id};
        }
        // The new triangles' sides through the point join them pairwise:
        // (b, i) of the one on (a, b) with (i, b) of the one on (b, c).
        // Their circles are found together, which lets the divisions overlap.
        for (size_t k = size_t(slots.size()) - 1; k > 0; --k) {
            const int32_t id = slots[k];
            TTri& t = recs[size_t(id)];
            if (t.v[2] != i) break;
            if (startsAt[size_t(t.v[1])].first == i) t.nb[1] = startsAt[size_t(t.v[1])].second;
            if (endsAt[size_t(t.v[0])].first == i) t.nb[2] = endsAt[size_t(t.v[0])].second;
            settle(id, i == n, !paired);
        }
        hints.At(px, py) = i;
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
            const dTriangle& lastTri = tris[size_t(count)];
            t.V0 = lastTri.V0;
            t.V1 = lastTri.V1;
            t.V2 = lastTri.V2;
            --j;
            --count;
        }
    } while (j < count);
    tris.resize(size_t(count) + 1);
    return count;
}

}  // namespace tk3d
