/*
 * Generates disk, cylinder and sphere meshes as GLU's filled quadrics do, with flat normals,
 * sending Begin, Normal, Vertex and End calls straight to a GL. Each generator first rejects
 * non-finite or out-of-range input and clamps slice, loop and stack counts to kMaxQuadricSlices.
 * It then fills sine and cosine tables around Z and emits triangle fans and quad strips ring by
 * ring. inside reverses the vertex order and flips the normals, so the other face becomes the
 * front.
 */
#include "obj3d/QuadricShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "obj3d/GL.h"

namespace tk3d {

namespace {

constexpr double kPi = std::numbers::pi;

// True only when every value is finite, so a NaN or infinite size draws nothing.
bool Finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// sin and cos of 2*pi*(i + offset)/slices for i = 0 ... slices, the last
// closing the circle exactly.
void AroundZ(int slices, double offset, std::vector<double>& s, std::vector<double>& c) {
    // The tables hold slices + 1 entries; copying entry 0 into the last closes the strip without a
    // rounding gap.
    s.resize(size_t(slices) + 1);
    c.resize(size_t(slices) + 1);
    for (int i = 0; i < slices; ++i) {
        // An offset of -0.5 puts each angle half a slice earlier; e.g. slices 4 give -45, 45, 135
        // and 225 degrees.
        const double a = 2 * kPi * (i + offset) / slices;
        s[size_t(i)] = std::sin(a);
        c[size_t(i)] = std::cos(a);
    }
    s[size_t(slices)] = s[0];
    c[size_t(slices)] = c[0];
}

}  // namespace

void QuadricPartialDisk(GL& gl, double inner, double outer, int slices, int loops, double startAngle,
                        double sweepAngle, bool inside) {
    if (!Finite({inner, outer, startAngle, sweepAngle})) return;
    // A negative inner radius, one above outer or a non-positive outer radius draws nothing.
    if (slices < 2 || loops < 1 || outer <= 0 || inner < 0 || inner > outer) return;
    slices = std::min(slices, kMaxQuadricSlices);
    loops = std::min(loops, kMaxQuadricSlices);
    // A full negative turn becomes a full positive one; other negative sweeps start at their far
    // end and run forward, e.g. start 90 with sweep -60 becomes start 30 with sweep 60.
    sweepAngle = std::clamp(sweepAngle, -360.0, 360.0);
    if (sweepAngle == -360.0) sweepAngle = 360.0;
    if (sweepAngle < 0) {
        startAngle += sweepAngle;
        sweepAngle = -sweepAngle;
    }
    std::vector<double> s(size_t(slices) + 1), c(size_t(slices) + 1);
    const double offset = startAngle / 180 * kPi;
    // Angles step by sweep / slices from the start; sin for x and cos for y measure them clockwise
    // from +Y.
    for (int i = 0; i <= slices; ++i) {
        const double a = offset + kPi * sweepAngle / 180 * i / slices;
        s[size_t(i)] = std::sin(a);
        c[size_t(i)] = std::cos(a);
    }
    // Only a full circle closes onto its first vertex; a partial sweep ends at its own angle.
    if (sweepAngle == 360.0) {
        s[size_t(slices)] = s[0];
        c[size_t(slices)] = c[0];
    }
    const double delta = outer - inner;
    gl.Normal(0, 0, inside ? -1 : 1);
    int finish = loops;
    if (inner == 0) {
        // The innermost loop is a fan about the centre.
        finish = loops - 1;
        // With no hole the last loop shrinks to a point, so it becomes a fan about the centre at
        // radius outer - delta * (loops - 1) / loops; e.g. outer 10 and loops 4 give 2.5.
        const double r = outer - delta * (double(loops - 1) / loops);
        gl.Begin(GL::TRIANGLE_FAN);
        gl.Vertex(0, 0, 0);
        for (int k = 0; k <= slices; ++k) {
            // Outside runs the table backwards and inside forwards, which flips the fan's winding.
            const size_t i = size_t(inside ? k : slices - k);
            gl.Vertex(r * s[i], r * c[i], 0);
        }
        gl.End();
    }
    for (int j = 0; j < finish; ++j) {
        // Loops run from the outer rim inwards; inside swaps the two rims of each strip to reverse
        // its winding.
        const double low = outer - delta * (double(j) / loops);
        const double high = outer - delta * (double(j + 1) / loops);
        const double first = inside ? high : low, second = inside ? low : high;
        gl.Begin(GL::QUAD_STRIP);
        for (size_t i = 0; i <= size_t(slices); ++i) {
            gl.Vertex(first * s[i], first * c[i], 0);
            gl.Vertex(second * s[i], second * c[i], 0);
        }
        gl.End();
    }
}

void QuadricDisk(GL& gl, double inner, double outer, int slices, int loops, bool inside) {
    QuadricPartialDisk(gl, inner, outer, slices, loops, 0, 360, inside);
}

void QuadricCylinder(GL& gl, double base, double top, double height, int slices, int stacks, bool inside) {
    if (!Finite({base, top, height})) return;
    if (slices < 2 || stacks < 1 || base < 0 || top < 0 || height < 0) return;
    slices = std::min(slices, kMaxQuadricSlices);
    stacks = std::min(stacks, kMaxQuadricSlices);
    const double deltaRadius = base - top;
    // A zero slant length needs equal radii and zero height, which leaves no surface to draw.
    const double length = std::sqrt(deltaRadius * deltaRadius + height * height);
    if (length == 0) return;
    const double sign = inside ? -1 : 1;
    // Normals tilt towards +Z by deltaRadius / length, so a cone narrowing upwards (base > top)
    // faces partly up.
    const double zNormal = sign * deltaRadius / length;
    const double xyRatio = sign * height / length;
    std::vector<double> s, c, ns, nc;
    AroundZ(slices, 0, s, c);
    // Flat normals stand in the middle of each face.
    AroundZ(slices, -0.5, ns, nc);
    for (int j = 0; j < stacks; ++j) {
        // Stack j spans z from j * height / stacks, and its radius moves linearly from base to
        // top.
        const double zLow = j * height / stacks, zHigh = (j + 1) * height / stacks;
        const double rLow = base - deltaRadius * (double(j) / stacks);
        const double rHigh = base - deltaRadius * (double(j + 1) / stacks);
        gl.Begin(GL::QUAD_STRIP);
        for (size_t i = 0; i <= size_t(slices); ++i) {
            // Under GL's flat shading a quad strip takes each face's normal from the face's last
            // vertex pair, so the half-slice-earlier table gives each face the normal at its
            // middle angle.
            gl.Normal(xyRatio * ns[i], xyRatio * nc[i], zNormal);
            if (inside) {
                gl.Vertex(rHigh * s[i], rHigh * c[i], zHigh);
                gl.Vertex(rLow * s[i], rLow * c[i], zLow);
            } else {
                gl.Vertex(rLow * s[i], rLow * c[i], zLow);
                gl.Vertex(rHigh * s[i], rHigh * c[i], zHigh);
            }
        }
        gl.End();
    }
}

void QuadricSphere(GL& gl, double radius, int slices, int stacks, bool inside) {
    if (!std::isfinite(radius) || slices < 2 || stacks < 1 || radius < 0) return;
    slices = std::min(slices, kMaxQuadricSlices);
    stacks = std::min(stacks, kMaxQuadricSlices);
    std::vector<double> s, c, ns, nc;
    AroundZ(slices, 0, s, c);
    AroundZ(slices, -0.5, ns, nc);
    // Rings from the +Z pole (j = 0) to the -Z pole (j = stacks); flat
    // normals at the middle of each band.
    std::vector<double> ringR(size_t(stacks) + 1), ringZ(size_t(stacks) + 1);
    std::vector<double> bandS(size_t(stacks) + 1), bandC(size_t(stacks) + 1);
    const double sign = inside ? -1 : 1;
    // Ring j lies at polar angle pi * j / stacks from +Z, and band j's normal at pi * (j - 0.5) /
    // stacks, midway between rings j - 1 and j; e.g. stacks 2 give rings at 0, 90 and 180 degrees,
    // with band normals at 45 and 135.
    for (int j = 0; j <= stacks; ++j) {
        const double a = kPi * j / stacks;
        ringR[size_t(j)] = radius * std::sin(a);
        ringZ[size_t(j)] = radius * std::cos(a);
        const double b = kPi * (j - 0.5) / stacks;
        bandS[size_t(j)] = sign * std::sin(b);
        bandC[size_t(j)] = sign * std::cos(b);
    }
    // The pole rings are set to radius exactly 0, as sin(pi) is not exactly zero in floating
    // point.
    ringR[0] = 0;
    ringR[size_t(stacks)] = 0;
    auto normal = [&](size_t i, size_t band) { gl.Normal(ns[i] * bandS[band], nc[i] * bandS[band], bandC[band]); };
    auto vertex = [&](size_t i, size_t ring) { gl.Vertex(ringR[ring] * s[i], ringR[ring] * c[i], ringZ[ring]); };
    const size_t n = size_t(slices), last = size_t(stacks);
    // The caps are fans about the poles; each face's normal comes before its
    // last vertex, so the first vertices keep the current normal.
    gl.Begin(GL::TRIANGLE_FAN);
    gl.Vertex(0, 0, radius);
    for (size_t k = 0; k <= n; ++k) {
        if (!inside) {
            const size_t i = n - k;
            // Each face's normal is set before the vertex that closes it; the first vertex after
            // the pole starts no face, so it gets none.
            if (i != n) normal(i + 1, 1);
            vertex(i, 1);
        } else {
            normal(k, 1);
            vertex(k, 1);
        }
    }
    gl.End();
    gl.Begin(GL::TRIANGLE_FAN);
    // The bottom fan uses the last band's normal with the ring just above the -Z pole.
    gl.Vertex(0, 0, -radius);
    for (size_t k = 0; k <= n; ++k) {
        if (!inside) {
            normal(k, last);
            vertex(k, last - 1);
        } else {
            const size_t i = n - k;
            if (i != n) normal(i + 1, last);
            vertex(i, last - 1);
        }
    }
    gl.End();
    // The middle bands 1 to stacks - 2 are quad strips between rings j and j + 1; with stacks 2
    // there are none, since both bands are fans.
    for (size_t j = 1; j + 1 < last; ++j) {
        gl.Begin(GL::QUAD_STRIP);
        for (size_t i = 0; i <= n; ++i) {
            normal(i, j + 1);
            vertex(i, inside ? j : j + 1);
            vertex(i, inside ? j + 1 : j);
        }
        gl.End();
    }
}

}  // namespace tk3d
