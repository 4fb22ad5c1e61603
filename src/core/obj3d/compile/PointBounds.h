// The lowest and highest coordinates of many points, as a box is grown by
// one point after the other. Every vertex of a scene goes through a box
// or two; where the processor compares several numbers at once, a point
// takes one or two comparisons of each kind instead of three.
#pragma once
#include <algorithm>
#include <cstddef>

#include "obj3d/CompiledScene.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tk3d::compile {

// lo and hi grown by each point's coordinates in their order, each as
// std::min(lo, p) and std::max(hi, p) grow them: a coordinate that is not a
// number is passed over, and of equal values (zeros of both signs) the
// one there stays. The packed comparisons below are those very ones, lane
// by lane: min(p, lo) takes p only where p < lo.
inline void GrowBounds(float lo[3], float hi[3], const TSceneVertex* v, size_t n) {
    static_assert(sizeof(TSceneVertex) == 4 * sizeof(float) && offsetof(TSceneVertex, Pos) == 0);
#if defined(__SSE2__)
    // The fourth lane holds the colour's bytes and is never read back.
    __m128 l = _mm_setr_ps(lo[0], lo[1], lo[2], 0), h = _mm_setr_ps(hi[0], hi[1], hi[2], 0);
    for (const TSceneVertex* end = v + n; v != end; ++v) {
        const __m128 p = _mm_loadu_ps(v->Pos);
        l = _mm_min_ps(p, l);
        h = _mm_max_ps(p, h);
    }
    alignas(16) float out[4];
    _mm_store_ps(out, l);
    std::copy(out, out + 3, lo);
    _mm_store_ps(out, h);
    std::copy(out, out + 3, hi);
#else
    // Six scalars, not arrays: they stay in registers through the loop.
    float lx = lo[0], ly = lo[1], lz = lo[2], hx = hi[0], hy = hi[1], hz = hi[2];
    for (const TSceneVertex* end = v + n; v != end; ++v) {
        lx = std::min(lx, v->Pos[0]), ly = std::min(ly, v->Pos[1]), lz = std::min(lz, v->Pos[2]);
        hx = std::max(hx, v->Pos[0]), hy = std::max(hy, v->Pos[1]), hz = std::max(hz, v->Pos[2]);
    }
    lo[0] = lx, lo[1] = ly, lo[2] = lz, hi[0] = hx, hi[1] = hy, hi[2] = hz;
#endif
}

// The same for points in doubles, into a box that holds a point already.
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
