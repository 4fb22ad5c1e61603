// The lowest and highest coordinates of many points, as a box is grown by
// one point after the other. Every vertex of a scene goes through a box
// or two; where the processor compares several numbers at once, a point
// takes one or two comparisons of each kind instead of three.
#pragma once
#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "obj3d/CompiledScene.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tk3d::compile {

// The lowest and highest coordinates of vertices added one after the
// other, each as std::min(lo, p) and std::max(hi, p) grow them: a
// coordinate that is not a number is passed over, and of equal values
// (zeros of both signs) the one there stays. The packed comparisons below
// are those very ones, lane by lane: min(p, lo) takes p only where p < lo.
class TVertexBounds {
public:
    // Starts at the vertex.
    void Start(const TSceneVertex& v) {
#if defined(__SSE2__)
        // The fourth lane holds the colour's bytes and is never read back.
        fLo = fHi = _mm_loadu_ps(v.Pos);
#else
        std::copy(v.Pos, v.Pos + 3, fLo);
        std::copy(v.Pos, v.Pos + 3, fHi);
#endif
    }
    void Add(const TSceneVertex& v) {
#if defined(__SSE2__)
        const __m128 p = _mm_loadu_ps(v.Pos);
        fLo = _mm_min_ps(p, fLo);
        fHi = _mm_max_ps(p, fHi);
#else
        for (int k = 0; k < 3; ++k) fLo[k] = std::min(fLo[k], v.Pos[k]), fHi[k] = std::max(fHi[k], v.Pos[k]);
#endif
    }
    void Add(const TSceneVertex* v, size_t n) {
        for (const TSceneVertex* end = v + n; v != end; ++v) Add(*v);
    }
    void Get(float lo[3], float hi[3]) const {
#if defined(__SSE2__)
        alignas(16) float out[4];
        _mm_store_ps(out, fLo);
        std::copy(out, out + 3, lo);
        _mm_store_ps(out, fHi);
        std::copy(out, out + 3, hi);
#else
        std::copy(fLo, fLo + 3, lo);
        std::copy(fHi, fHi + 3, hi);
#endif
    }
    // The longest side of the box.
    float Longest() const {
        float lo[3], hi[3];
        Get(lo, hi);
        return std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
    }

private:
    static_assert(sizeof(TSceneVertex) == 4 * sizeof(float) && offsetof(TSceneVertex, Pos) == 0);
#if defined(__SSE2__)
    __m128 fLo = _mm_setzero_ps(), fHi = _mm_setzero_ps();
#else
    float fLo[3] = {}, fHi[3] = {};
#endif
};

// A box that holds a point already grown by points in doubles, as TBox3::Add
// grows it one point after the other (see TVertexBounds).
inline void GrowBounds(TBox3& box, const TDPoint* p, size_t n) {
#if defined(__SSE2__)
    __m128d lxy = _mm_setr_pd(box.Min.X, box.Min.Y), lz = _mm_set_sd(box.Min.Z);
    __m128d hxy = _mm_setr_pd(box.Max.X, box.Max.Y), hz = _mm_set_sd(box.Max.Z);
    for (const TDPoint* end = p + n; p != end; ++p) {
        const __m128d xy = _mm_loadu_pd(&p->X), z = _mm_load_sd(&p->Z);
        lxy = _mm_min_pd(xy, lxy), lz = _mm_min_sd(z, lz);
        hxy = _mm_max_pd(xy, hxy), hz = _mm_max_sd(z, hz);
    }
    _mm_storel_pd(&box.Min.X, lxy), _mm_storeh_pd(&box.Min.Y, lxy), _mm_store_sd(&box.Min.Z, lz);
    _mm_storel_pd(&box.Max.X, hxy), _mm_storeh_pd(&box.Max.Y, hxy), _mm_store_sd(&box.Max.Z, hz);
#else
    double lx = box.Min.X, ly = box.Min.Y, lz = box.Min.Z;
    double hx = box.Max.X, hy = box.Max.Y, hz = box.Max.Z;
    for (const TDPoint* end = p + n; p != end; ++p) {
        lx = std::min(lx, p->X), ly = std::min(ly, p->Y), lz = std::min(lz, p->Z);
        hx = std::max(hx, p->X), hy = std::max(hy, p->Y), hz = std::max(hz, p->Z);
    }
    box.Min = {lx, ly, lz};
    box.Max = {hx, hy, hz};
#endif
}

}  // namespace tk3d::compile
