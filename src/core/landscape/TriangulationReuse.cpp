/*
 * Remembers triangulations of larger point sets and answers a repeated set from memory. Each set's
 * X and Y values are packed and hashed, and a stored set matches only on an equal hash and equal
 * points. The store is a mutex-guarded queue capped by its total point count, which drops its
 * oldest sets first. Vertices and triangles are indexed from 1, as Triangulate uses them.
 */
#include "landscape/TriangulationReuse.h"

#include <deque>
#include <mutex>

namespace tk3d {

namespace {

// Smaller sets triangulate faster than they are compared.
constexpr int32_t kSmallestKept = 256;
// Points kept in all (some 8 MB with their triangles); the oldest sets go
// first.
constexpr size_t kKeptPoints = 1 << 18;

struct TKept {
    uint64_t hash = 0;
    std::vector<int64_t> points;      // X and Y, packed
    std::vector<int32_t> triangles;   // three vertex indices each
};

class TStore {
public:
    // Only the hash is a cheap check: the full point vectors are compared too, so a hash collision
    // never returns another set's triangles.
    bool Find(uint64_t hash, const std::vector<int64_t>& points, std::vector<int32_t>& triangles) {
        const std::lock_guard lock(fMutex);
        for (const TKept& k : fKept)
            if (k.hash == hash && k.points == points) {
                triangles = k.triangles;
                return true;
            }
        return false;
    }
    void Keep(TKept kept) {
        const std::lock_guard lock(fMutex);
        fPoints += kept.points.size();
        fKept.push_back(std::move(kept));
        // A set is stored only when n is at most kKeptPoints, so this loop never evicts the set it
        // has just appended.
        while (fPoints > kKeptPoints && !fKept.empty()) {
            fPoints -= fKept.front().points.size();
            fKept.pop_front();
        }
    }

    void Clear() {
        const std::lock_guard lock(fMutex);
        fKept.clear();
        fPoints = 0;
    }

private:
    std::mutex fMutex;
    std::deque<TKept> fKept;
    size_t fPoints = 0;
};

TStore& Store() {
    static TStore store;
    return store;
}

}  // namespace

int32_t TriangulateReusing(const std::vector<dVertex>& v, int32_t n, std::vector<dTriangle>& tris) {
    // Tiny sets and sets larger than the whole store skip the cache.
    if (n < kSmallestKept || size_t(n) > kKeptPoints) return Triangulate(v, n, tris);
    TKept kept;
    kept.points.resize(size_t(n));
    uint64_t hash = 1469598103934665603ull;
    for (int32_t i = 1; i <= n; ++i) {
        // X goes in the high 32 bits and Y in the low 32 bits, so equal coordinates give equal
        // keys.
        const int64_t p = int64_t(uint64_t(uint32_t(v[size_t(i)].X)) << 32 | uint32_t(v[size_t(i)].Y));
        kept.points[size_t(i - 1)] = p;
        hash = (hash ^ uint64_t(p)) * 1099511628211ull;
    }
    kept.hash = hash;
    if (Store().Find(hash, kept.points, kept.triangles)) {
        const int32_t count = int32_t(kept.triangles.size() / 3);
        // Slot 0 stays default so that triangles occupy 1..count, as Triangulate fills them.
        tris.assign(size_t(count) + 1, dTriangle{});
        for (int32_t k = 1; k <= count; ++k) {
            dTriangle& t = tris[size_t(k)];
            t.V0 = kept.triangles[3 * size_t(k - 1)];
            t.V1 = kept.triangles[3 * size_t(k - 1) + 1];
            t.V2 = kept.triangles[3 * size_t(k - 1) + 2];
        }
        return count;
    }
    const int32_t count = Triangulate(v, n, tris);
    kept.triangles.reserve(3 * size_t(count));
    for (int32_t k = 1; k <= count; ++k)
        kept.triangles.insert(kept.triangles.end(), {tris[size_t(k)].V0, tris[size_t(k)].V1, tris[size_t(k)].V2});
    Store().Keep(std::move(kept));
    return count;
}

void ForgetTriangulations() { Store().Clear(); }

}  // namespace tk3d
