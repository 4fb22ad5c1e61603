/*
 * Builds and applies the transforms of the drawing code: 3x3 rotations applied to row vectors, and
 * column-major 4x4 matrices made as glTranslate, glRotate, glScale and glOrtho make them. The 4x4
 * product fixes the order of its sums, so the SSE2 path and the plain path give the same bits.
 * TransformNormal maps normals by cofactors.
 */
#include "obj3d/Matrices.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tk3d {

void ClearMatrix3(TMatrix3& m) {
    for (auto& row : m) row.fill(0);
}

void RotationMatrixX(TMatrix3& m, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    // As a row vector, (0,1,0) maps to (0, c, s), so a positive angle turns +Y toward +Z.
    m = {{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
}

void RotationMatrixY(TMatrix3& m, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    // (1,0,0) maps to (c, 0, -s): +X turns toward -Z.
    m = {{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
}

void RotationMatrixZ(TMatrix3& m, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    // (1,0,0) maps to (c, s, 0): +X turns toward +Y.
    m = {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
}

void TransformPoint3(const TMatrix3& m, const TDPoint& p, TDPoint& out) {
    const TDPoint in = p;  // out may alias p
    out.X = in.X * m[0][0] + in.Y * m[1][0] + in.Z * m[2][0];
    out.Y = in.X * m[0][1] + in.Y * m[1][1] + in.Z * m[2][1];
    out.Z = in.X * m[0][2] + in.Y * m[1][2] + in.Z * m[2][2];
}

TMatrix4 TMatrix4::Translation(double x, double y, double z) {
    TMatrix4 r;
    // The offset fills the last column, elements 12 to 14 of the array.
    r(0, 3) = x;
    r(1, 3) = y;
    r(2, 3) = z;
    return r;
}

TMatrix4 TMatrix4::Rotation(double degrees, double x, double y, double z) {
    const double len = std::sqrt(x * x + y * y + z * z);
    TMatrix4 r;
    // !(len > 0) also catches a NaN length.
    if (!(len > 0) || !std::isfinite(len)) return r;
    x /= len;
    y /= len;
    z /= len;
    // At 90 degrees about (0,0,1): c = 0, s = 1, t = 1, so r(0,1) = -1 and r(1,0) = 1, which takes
    // column vector +X to +Y.
    const double a = degrees * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a), t = 1 - c;
    r(0, 0) = x * x * t + c;
    r(0, 1) = x * y * t - z * s;
    r(0, 2) = x * z * t + y * s;
    r(1, 0) = y * x * t + z * s;
    r(1, 1) = y * y * t + c;
    r(1, 2) = y * z * t - x * s;
    r(2, 0) = x * z * t - y * s;
    r(2, 1) = y * z * t + x * s;
    r(2, 2) = z * z * t + c;
    return r;
}

TMatrix4 TMatrix4::Scaling(double x, double y, double z) {
    TMatrix4 r;
    r(0, 0) = x;
    r(1, 1) = y;
    r(2, 2) = z;
    return r;
}

TMatrix4 TMatrix4::Ortho(double left, double right, double bottom, double top, double nearVal,
                         double farVal) {
    TMatrix4 r;
    // Maps [left, right] to [-1, 1]: with left 0 and right 4, the scale is 0.5 and the offset -1,
    // so x = 4 lands at 1. Equal bounds divide by zero.
    r(0, 0) = 2 / (right - left);
    r(1, 1) = 2 / (top - bottom);
    // z = -nearVal maps to -1 and z = -farVal to +1.
    r(2, 2) = -2 / (farVal - nearVal);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(farVal + nearVal) / (farVal - nearVal);
    return r;
}

TMatrix4 TMatrix4::operator*(const TMatrix4& o) const {
    // Each element sums its terms from k = 0 up, from zero (so that a sum
    // of negative zeros comes out as +0). Column by column, written out,
    // the rows of a column are computed side by side: compiling a layout
    // multiplies once for every tie.
    TMatrix4 r;
#if defined(__SSE2__)
    // Two rows to a register, this matrix's columns held in eight of them:
    // the same products and sums, in the same order, lane by lane.
    const double* a = m.data();
    // Each register holds two rows of one column of this matrix: a0 holds rows 0-1 and a1 rows 2-3
    // of column 0, and so on up to a7.
    const __m128d a0 = _mm_loadu_pd(a), a1 = _mm_loadu_pd(a + 2), a2 = _mm_loadu_pd(a + 4),
                  a3 = _mm_loadu_pd(a + 6), a4 = _mm_loadu_pd(a + 8), a5 = _mm_loadu_pd(a + 10),
                  a6 = _mm_loadu_pd(a + 12), a7 = _mm_loadu_pd(a + 14);
    const auto column = [&](size_t col) {
        const double* f = &o.m[col * 4];
        const __m128d f0 = _mm_set1_pd(f[0]), f1 = _mm_set1_pd(f[1]), f2 = _mm_set1_pd(f[2]),
                      f3 = _mm_set1_pd(f[3]);
        // Adding the first product to a zero register matches the plain path's 0 + ..., so all
        // negative-zero products still give +0.
        __m128d top = _mm_add_pd(_mm_setzero_pd(), _mm_mul_pd(a0, f0));
        __m128d bottom = _mm_add_pd(_mm_setzero_pd(), _mm_mul_pd(a1, f0));
        top = _mm_add_pd(top, _mm_mul_pd(a2, f1)), bottom = _mm_add_pd(bottom, _mm_mul_pd(a3, f1));
        top = _mm_add_pd(top, _mm_mul_pd(a4, f2)), bottom = _mm_add_pd(bottom, _mm_mul_pd(a5, f2));
        top = _mm_add_pd(top, _mm_mul_pd(a6, f3)), bottom = _mm_add_pd(bottom, _mm_mul_pd(a7, f3));
        // top holds rows 0-1 of the result column and bottom rows 2-3.
        _mm_storeu_pd(&r.m[col * 4], top);
        _mm_storeu_pd(&r.m[col * 4 + 2], bottom);
    };
    column(0), column(1), column(2), column(3);
#else
    const auto column = [&](size_t col) {
        const double* f = &o.m[col * 4];
        for (size_t row = 0; row < 4; ++row)
            r.m[col * 4 + row] = 0 + m[row] * f[0] + m[4 + row] * f[1] + m[8 + row] * f[2] + m[12 + row] * f[3];
    };
    column(0), column(1), column(2), column(3);
#endif
    return r;
}

TDPoint TMatrix4::TransformVector(const TDPoint& v) const {
    const TMatrix4& a = *this;
    // Only the upper 3x3 is used, so translation has no effect.
    return {a(0, 0) * v.X + a(0, 1) * v.Y + a(0, 2) * v.Z, a(1, 0) * v.X + a(1, 1) * v.Y + a(1, 2) * v.Z,
            a(2, 0) * v.X + a(2, 1) * v.Y + a(2, 2) * v.Z};
}

TDPoint TMatrix4::TransformNormal(const TDPoint& n) const {
    const TMatrix4& a = *this;
    // Cofactor matrix of the upper 3x3; its sign follows the determinant so
    // that a mirroring transformation still maps front normals to the front.
    const double c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    const double c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    const double c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    const double c10 = a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2);
    const double c11 = a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0);
    const double c12 = a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1);
    const double c20 = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1);
    const double c21 = a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2);
    const double c22 = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    // The expansion along the first row reuses the cofactors. For Scaling(2, 3, 4): c00 = 12, c11
    // = 8, c22 = 6 and det = 24, so the normal (1,0,0) maps to (12,0,0), which is the inverse
    // transpose times 24.
    const double det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
    // A zero determinant keeps the sign +1; Scaling(-1, 1, 1) gives det -1 and flips every
    // component.
    const double sign = det < 0 ? -1.0 : 1.0;
    return {sign * (c00 * n.X + c01 * n.Y + c02 * n.Z), sign * (c10 * n.X + c11 * n.Y + c12 * n.Z),
            sign * (c20 * n.X + c21 * n.Y + c22 * n.Z)};
}

}  // namespace tk3d
