/*
 * Computes the heights, tie layout and tie count that the rail-line painters need, and emits their
 * geometry: faces with normals, strips, segments and individually placed ties. LineHeights gives a
 * band's end heights from the piece's points, and TieHeights gives the first tie's height, its
 * tilt and the rise per tie. NormalQuad and Segment expect the caller to be inside a matching
 * Begin/End, while Tie, NormalQuadStrip and LineStrip open their own. TCullGuard ties face culling
 * to a scope.
 */
#include "tracks/TrackBody.h"

#include <algorithm>
#include <cmath>

#include "obj3d/GLTools.h"
#include "obj3d/SharedShapes.h"
#include "tracks/RailLines.h"
#include "tracks/Schiene.h"

namespace tk3d {

TLineHeights LineHeights(const TSchiene& piece, double heightOffset) {
    TLineHeights h;
    h.z1 = piece.PointHeight(0);
    // The offset applies only to pieces that are not two-ended; a two-ended line takes both
    // heights from the piece.
    if (piece.IsTwoEnded()) {
        h.z2 = piece.PointHeight(1);
    } else {
        h.z1 += heightOffset;
        h.z2 = h.z1;
    }
    return h;
}

TTieTemplate::TTieTemplate(double width) : a(width / 10), b(0.9 * width / 2) {
    // Example: width 30 gives a = 3, b = 13.5, s = 14 and t = 6. Width 0 gives s = -1, so that
    // track has no ties.
    s = std::fabs(5 * a) - 1;
    t = 2 * a;
    c = {TExtPoint{a, b}, TExtPoint{a, -b}, TExtPoint{-a, -b}, TExtPoint{-a, b}};
}

bool TTieTemplate::HasTies() const { return s >= TGeradeSchienenLinie::kMinTieSpacing; }

TTieHeights TieHeights(const TSchiene& piece, double heightOffset, double tilt, double length,
                       double tieSteps) {
    TTieHeights h;
    h.z = piece.PointHeight(0);
    if (piece.IsTwoEnded()) {
        const double dz = SnapZero(piece.PointHeight(1) - h.z);
        // A length near zero leaves tilt and step at 0, so all ties share one height.
        if (std::fabs(length) > 0.0001) {
            h.tilt = SnapZero(tilt * dz / length);
            // A line too short for a single spacing rises in one step.
            if (std::fabs(tieSteps) > 0) h.step = SnapZero(dz / tieSteps);
        }
    } else {
        h.z += heightOffset;
    }
    // The first tie sits half a step above the start, plus 1 unit. Example: heights 0 and 10,
    // length 140, 10 steps and tilt 6 give step 1, tilt about 0.43 and z 1.5.
    h.z += h.step / 2 + 1;
    return h;
}

int64_t BoundedTieCount(double ratio) {
    // Ratios above kMaxTies are cut to it and negative ones to 0, so one line never issues an
    // unbounded number of ties.
    return std::clamp<int64_t>(RoundToInt64(ratio), 0, TGeradeSchienenLinie::kMaxTies);
}

TCullGuard::TCullGuard(GL& gl, bool enable) : fGL(gl), fEnabled(enable) {
    if (fEnabled) fGL.Enable(GL::CULL_FACE);
}

TCullGuard::~TCullGuard() {
    // Culling is turned off only if this guard turned it on. A state set before the guard is not
    // restored.
    if (fEnabled) fGL.Disable(GL::CULL_FACE);
}

void Tie(GL& gl, const TDPoint (&q)[4]) {
    // A level tie faces straight up; a tilted one takes its corners' normal.
    if (q[0].Z == q[1].Z && q[1].Z == q[2].Z && q[2].Z == q[3].Z)
        gl.Normal(0, 0, 1);
    else
        NormalFromVertices(gl, q[0], q[1], q[2], false);
    // Columns k = 0..2 take corner k of the unit tetrahedron (axis k) to
    // q[k]; its origin goes to q[3].
    TMatrix4 m;
    for (int k = 0; k < 3; ++k) {
        m(0, k) = q[k].X - q[3].X;
        m(1, k) = q[k].Y - q[3].Y;
        m(2, k) = q[k].Z - q[3].Z;
    }
    m(0, 3) = q[3].X, m(1, 3) = q[3].Y, m(2, 3) = q[3].Z;
    // Push and pop keep this tie's placement from compounding into the next tie's matrix.
    gl.PushMatrix();
    gl.MultMatrix(m);
    DrawShared(gl, "tie", [](GL& unit) {
        unit.Begin(GL::QUADS);
        unit.Vertex(1, 0, 0);
        unit.Vertex(0, 1, 0);
        unit.Vertex(0, 0, 1);
        unit.Vertex(0, 0, 0);
        unit.End();
    });
    gl.PopMatrix();
}

void NormalQuad(GL& gl, const TDPoint& a, const TDPoint& b, const TDPoint& c, const TDPoint& d) {
    // The normal comes from a, b and c alone, so d is expected to lie in their plane.
    NormalFromVertices(gl, a, b, c, false);
    gl.Vertex(a);
    gl.Vertex(b);
    gl.Vertex(c);
    gl.Vertex(d);
}

void NormalQuadStrip(GL& gl, const std::vector<TDPoint>& a, const std::vector<TDPoint>& b, bool perPair,
                     const TDPoint* firstC) {
    const size_t n = std::min(a.size(), b.size());
    // Fewer than two pairs make no quad, and then no Begin is issued.
    if (n < 2) return;
    if (perPair)
        NormalFromVertices(gl, a[0], b[0], firstC ? *firstC : a[1], false);
    else
        gl.Normal(0, 0, 1);
    gl.Begin(GL::QUAD_STRIP);
    for (size_t i = 0; i < n; ++i) {
        // Pairs 0 and 1 share the first normal. The normal for pair i is set before its vertices,
        // which close quad i-1.
        if (perPair && i >= 2) NormalFromVertices(gl, a[i - 1], b[i - 1], a[i], false);
        gl.Vertex(a[i]);
        gl.Vertex(b[i]);
    }
    gl.End();
}

void LineStrip(GL& gl, const std::vector<TDPoint>& points) {
    if (points.size() < 2) return;
    gl.Begin(GL::LINE_STRIP);
    for (const TDPoint& p : points) gl.Vertex(p);
    gl.End();
}

// No Begin/End here: callers batch many segments inside one GL::LINES block.
void Segment(GL& gl, const TDPoint& a, const TDPoint& b) {
    gl.Vertex(a);
    gl.Vertex(b);
}

}  // namespace tk3d
