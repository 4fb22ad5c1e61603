// Lists called more than once with one state become shapes drawn as
// instances: what the compiler keeps of each such call.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "obj3d/CompiledScene.h"
#include "obj3d/ListFacts.h"
#include "obj3d/Matrices.h"
#include "obj3d/compile/AttribState.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tk3d::compile {

// A shared list called with one state: how often, the shape it compiled
// to (once it recurred), and the state it leaves behind.
struct TShapeUse {
    const TGLList* List = nullptr;
    TAttribState State;  // the list is called with
    const TListFacts* Facts = nullptr;
    uint32_t Calls = 0;
    bool Compiled = false;
    int32_t Shape = -1;  // index into TCompiledScene::Shapes, -1 when it draws nothing
    TAttribState Exit;
    TMatrix4 ExitMatrix;
    bool ExitMoves = false;  // ExitMatrix is not the identity
};

// The state a list is called with, as a key: the list's drawing and the
// state it leaves depend on nothing else.
std::string ShapeKey(const TGLList& list, const TAttribState& s);

// Whether two states give a list the same drawing: ShapeKey's fields.
bool SameState(const TAttribState& a, const TAttribState& b);

// See TSceneShape::Extremes.
std::vector<TDPoint> ExtremesOf(const TSceneShape& shape);

// Whether an instance can stand for the matrix: finite and affine.
bool IsFiniteAffine(const TMatrix4& m);
TShapeInstance InstanceOf(const TMatrix4& m);

// m.TransformPoint(p) for a finite affine m, whose fourth row gives 1
// for a finite point and makes any other point not a number: every tie
// places its shape's corners.
inline TDPoint PlacedPoint(const TMatrix4& m, const TDPoint& p) {
    if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan, nan};
    }
#if defined(__SSE2__)
    // Rows 0 and 1 side by side, the same products and sums lane by lane.
    const double* c = m.m.data();  // column-major
    const auto term = [](const double* column, double v) { return _mm_mul_pd(_mm_loadu_pd(column), _mm_set1_pd(v)); };
    const __m128d xy =
        _mm_add_pd(_mm_add_pd(_mm_add_pd(term(c, p.X), term(c + 4, p.Y)), term(c + 8, p.Z)), _mm_loadu_pd(c + 12));
    TDPoint out;
    _mm_storel_pd(&out.X, xy);
    _mm_storeh_pd(&out.Y, xy);
    out.Z = c[2] * p.X + c[6] * p.Y + c[10] * p.Z + c[14];
    return out;
#else
    const auto row = [&m, &p](int r) { return m(r, 0) * p.X + m(r, 1) * p.Y + m(r, 2) * p.Z + m(r, 3); };
    return {row(0), row(1), row(2)};
#endif
}

}  // namespace tk3d::compile
