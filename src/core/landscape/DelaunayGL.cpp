// Drawing of the terrain mesh.
#include <cmath>

#include "landscape/Delaunay.h"
#include "obj3d/GL.h"
#include "obj3d/GLTools.h"
#include "obj3d/PointArrays.h"

namespace tk3d {

namespace {

// Restores the matrix and the polygon state also when drawing fails.
class TStateGuard {
public:
    // Attributes are pushed before the matrix and popped in the reverse order, so the polygon
    // modes and the Z shift set in Draw are undone when the guard goes out of scope, also on an
    // exception.
    explicit TStateGuard(GL& gl) : fGL(gl) {
        fGL.PushAttrib(GL::POLYGON_BIT);
        fGL.PushMatrix();
    }
    ~TStateGuard() {
        fGL.PopMatrix();
        fGL.PopAttrib();
    }
    TStateGuard(const TStateGuard&) = delete;
    TStateGuard& operator=(const TStateGuard&) = delete;

private:
    GL& fGL;
};

// start + (end - start) div 2, the division truncating.
int32_t HalfWay(int32_t start, int32_t end) { return int32_t(start + (int64_t(end) - start) / 2); }

}  // namespace

// The crossing of the medians from A and B, found from truncated integer midpoints. For a=(0,0),
// b=(3,0), c=(0,3): Ma=(2,1), Mb=(0,1), denominator 5, s=0.6, giving (1.2, 0.6) before rounding.
TPoint TDelaunay::ReferencePoint(const dTriangle& t) const {
    const dVertex& a = fVertices[size_t(t.V0)];
    const dVertex& b = fVertices[size_t(t.V1)];
    const dVertex& c = fVertices[size_t(t.V2)];
    const double max = HalfWay(b.X, c.X), may = HalfWay(b.Y, c.Y);
    const double mbx = HalfWay(a.X, c.X), mby = HalfWay(a.Y, c.Y);
    // Lines A-Ma and B-Mb.
    const double d1x = max - a.X, d1y = may - a.Y;
    const double d2x = mbx - b.X, d2y = mby - b.Y;
    const double denominator = d1x * d2y - d1y * d2x;
    // Parallel medians (three points on one line) fall back to the origin, so the outline's test
    // at (0, 0) decides such a triangle.
    if (denominator == 0) return {0, 0};
    const double s = ((double(b.X) - a.X) * d2y - (double(b.Y) - a.Y) * d2x) / denominator;
    return {RoundToInt(a.X + s * d1x), RoundToInt(a.Y + s * d1y)};
}

bool TDelaunay::ReferenceInside(const dTriangle& t, const TPointArrayClass& outline) const {
    const TPoint p = ReferencePoint(t);
    return outline.PointInPolygon(p.X, p.Y);
}

// Counts with the same test Draw uses. Without an owner or an outline the count is 0.
int32_t TDelaunay::DrawnTriangleCount() {
    if (!fBuilt) Build();
    const TPointArrayClass* outline = fOwner ? fOwner->TerrainOutline() : nullptr;
    if (!outline) return 0;
    int32_t count = 0;
    for (int32_t k = 1; k <= fTriangleCount; ++k) count += ReferenceInside(fTriangles[size_t(k)], *outline);
    return count;
}

void TDelaunay::Draw(GL& gl) {
    if (!fBuilt) Build();
    const TPointArrayClass* outline = fOwner ? fOwner->TerrainOutline() : nullptr;
    TStateGuard guard(gl);
    gl.PolygonMode(GL::BACK, GL::LINE);
    gl.PolygonMode(GL::FRONT, GL::FILL);
    gl.Translatef(0, 0, -0.1f);
    // Normals are computed only when lighting is recorded; otherwise the empty vector skips every
    // Normal call.
    const std::vector<TFPoint> normals = gl.RecordLighting ? VertexNormals() : std::vector<TFPoint>{};
    gl.Begin(GL::TRIANGLES);
    // Colour is state: set only where it changes (terrains have few).
    bool coloured = false;
    TColorRef colour = 0;
    // Begin and End stay paired even when there is no outline or drawing is stopped part way.
    for (int32_t k = 1; outline && k <= fTriangleCount && !gl.Stopped(); ++k) {
        const dTriangle& t = fTriangles[size_t(k)];
        if (!ReferenceInside(t, *outline)) continue;
        // Vertices go out as V2, V1, V0, which sets which face is filled and which is drawn as
        // lines.
        for (int32_t i : {t.V2, t.V1, t.V0}) {
            const dVertex& v = fVertices[size_t(i)];
            if (!coloured || v.Color != colour) {
                SetGLColor(gl, v.Color);
                coloured = true;
                colour = v.Color;
            }
            if (!normals.empty()) gl.Normal(normals[size_t(i)].X, normals[size_t(i)].Y, normals[size_t(i)].Z);
            gl.Vertex(v.X, v.Y, v.Z);
        }
    }
    gl.End();
}

}  // namespace tk3d
