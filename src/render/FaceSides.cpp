#include "FaceSides.h"

#include <GL/gl.h>

#include <cmath>

namespace tk3d {

namespace {

// Seen this nearly edge-on (relative to the size of the terms), a triangle
// might turn the other way in the GL's single-precision arithmetic.
constexpr double kEdgeOnMargin = 1e-5;

using TVector4 = std::array<double, 4>;

double Det3(double a, double b, double c, double d, double e, double f, double g, double h, double i) {
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// The vector orthogonal to a, b and c: component k is (-1)^k times the
// determinant of the 4x3 matrix [a b c] without row k.
TVector4 Orthogonal(const TVector4& a, const TVector4& b, const TVector4& c) {
    TVector4 out{};
    for (int k = 0; k < 4; ++k) {
        int r[3], n = 0;
        for (int i = 0; i < 4; ++i)
            if (i != k) r[n++] = i;
        const double d = Det3(a[r[0]], b[r[0]], c[r[0]], a[r[1]], b[r[1]], c[r[1]], a[r[2]], b[r[2]], c[r[2]]);
        out[size_t(k)] = (k % 2 ? -d : d);
    }
    return out;
}

}  // namespace

bool SidesDiffer(const TTriangleState& state) { return !state.CullEnabled && state.FrontMode != state.BackMode; }

TFacePlanes::TFacePlanes(const TTriangleBatch& batch) {
    fPlanes.reserve(batch.Indices.size() / 3);
    for (size_t i = 0; i + 2 < batch.Indices.size(); i += 3) {
        const float* p[3];
        for (size_t k = 0; k < 3; ++k) p[k] = batch.Vertices[batch.Indices[i + k]].Pos;
        const double e1[3] = {double(p[1][0]) - p[0][0], double(p[1][1]) - p[0][1], double(p[1][2]) - p[0][2]};
        const double e2[3] = {double(p[2][0]) - p[0][0], double(p[2][1]) - p[0][1], double(p[2][2]) - p[0][2]};
        const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                             e1[0] * e2[1] - e1[1] * e2[0]};
        // Orthogonal() of the corners (x, y, z, 1): the normal and the
        // plane's offset.
        const double d = -(n[0] * p[0][0] + n[1] * p[0][1] + n[2] * p[0][2]);
        fPlanes.push_back({float(n[0]), float(n[1]), float(n[2]), float(d)});
    }
}

uint32_t TFacePlanes::UnseenSide(const TMatrix4& clip) const {
    // A triangle's doubled area in window coordinates is the product of its
    // plane with the eye, the point the rows x, y and w of the matrix map to
    // zero, divided by the corners' w (positive for what is drawn).
    TVector4 row[3];
    for (int c = 0; c < 4; ++c) {
        row[0][size_t(c)] = clip(0, c);
        row[1][size_t(c)] = clip(1, c);
        row[2][size_t(c)] = clip(3, c);
    }
    const TVector4 eye = Orthogonal(row[0], row[1], row[2]);
    bool front = false, back = false;
    for (const std::array<float, 4>& plane : fPlanes) {
        double seen = 0, scale = 0;
        for (size_t k = 0; k < 4; ++k) {
            seen += double(plane[k]) * eye[k];
            scale += std::fabs(double(plane[k]) * eye[k]);
        }
        if (!(std::fabs(seen) > kEdgeOnMargin * scale)) return 0;
        (seen > 0 ? front : back) = true;
        if (front && back) return 0;
    }
    return front ? GL_BACK : back ? GL_FRONT : 0;
}

}  // namespace tk3d
