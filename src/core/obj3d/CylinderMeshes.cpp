/*
 * Reads the cylinder-family primitives from a layout stream, builds their meshes and draws them as
 * GL strips and fans. MakeMesh produces one of three point sets: base and top rings with normals
 * for the partial cylinder, an extra outer offset ring for the pipe, and rings placed along an arc
 * for the bent cylinder. MeshKey strings start with the dynamic type name and append the shape
 * numbers, so identical primitives can share a mesh. Drawing and bounding read fMesh, so the mesh
 * must be built first; the pipe's Draw3D returns without drawing when it is absent.
 */
#include "obj3d/CylinderMeshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "layoutfile/Stream.h"
#include "obj3d/GL.h"
#include "obj3d/GLGuards.h"
#include "obj3d/GLTools.h"
#include "obj3d/Matrices.h"
#include "obj3d/SharedShapes.h"
#include "objects/Geometry.h"

namespace tk3d {

namespace {



// Radii from the file divide: a zero divisor gives 0.
double Divide(double a, double b) { return b != 0 ? a / b : 0.0; }

TDPoint Add(const TDPoint& a, const TDPoint& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }

}  // namespace

void T3DSpecialCylBase::Load(TCLStream& stream) {
    T3DLinie::Load(stream);
    BaseRadius = ReadNumber(stream);
    TopRadius = ReadNumber(stream);
    Height = ReadNumber(stream);
    Segments = stream.ReadInteger();
    Sweep = ReadNumber(stream);
    Turn.X = ReadNumber(stream);
    Turn.Y = ReadNumber(stream);
    Turn.Z = ReadNumber(stream);
    // Version 2 files add the Y radius and start angle; older ones get a circular base that starts
    // at angle 0.
    if (Version >= 2) {
        BaseRadiusY = ReadNumber(stream);
        StartAngle = ReadNumber(stream);
    } else {
        BaseRadiusY = BaseRadius;
        StartAngle = 0;
    }
}

std::string T3DSpecialCylBase::MeshKey() const {
    std::string key(typeid(*this).name());
    // Turn and colours are not part of the key, so primitives that differ only in them get the
    // same key.
    for (double v : {BaseRadius, TopRadius, Height, Sweep, BaseRadiusY, StartAngle}) AppendKey(key, v);
    AppendKey(key, Segments);
    return key;
}

// Out-of-range counts are clamped: 0 or a negative count gives 1 segment, 5000 gives 1024.
int32_t T3DTeilZylinder::MeshSegments() const { return std::clamp(Segments, 1, kMaxSegments); }

TCylinderMesh T3DTeilZylinder::MakeMesh() const {
    TCylinderMesh mesh;
    const int32_t n = MeshSegments();
    // The top's Y radius keeps the base's ratio: BaseRadius 2, BaseRadiusY 1 and TopRadius 4 give
    // 2; a zero BaseRadius gives 0.
    const double topRadiusY = Divide(TopRadius * BaseRadiusY, BaseRadius);
    const bool straight = std::fabs(TopRadius - BaseRadius) <= 0.1;
    const double start = DegToRad(StartAngle), sweep = DegToRad(Sweep);
    for (int32_t i = 0; i <= n; ++i) {
        // The last angle is start + sweep itself, so rounding in sweep * i / n cannot move the
        // end.
        const double a = i == n ? start + sweep : start + sweep * i / n;
        // Angle 0 lies on +Y; 90 degrees gives (BaseRadius, 0, 0).
        const TDPoint base{std::sin(a) * BaseRadius, std::cos(a) * BaseRadiusY, 0};
        const TDPoint top{std::sin(a) * TopRadius, std::cos(a) * topRadiusY, Height};
        double nz = 0;
        if (!straight && Height != 0) {
            const double d = std::hypot(top.X, top.Y) - std::hypot(base.X, base.Y);
            // With radii that differ by more than 0.1, the normal gets a z part: a radius change
            // of 1 over height 2 gives -0.5.
            nz = -d * d / Height;
        }
        mesh.Base.push_back(base);
        mesh.Top.push_back(top);
        // x/a² and y/b² is the ellipse's gradient; a zero radius makes that component 0.
        mesh.Normals.push_back({Divide(base.X, BaseRadius * BaseRadius), Divide(base.Y, BaseRadiusY * BaseRadiusY), nz});
    }
    return mesh;
}

void T3DTeilZylinder::DrawMesh(GL& gl, bool inverted) const {
    // Base then top at each of the n + 1 angles gives n quads.
    gl.Begin(GL::QUAD_STRIP);
    for (size_t i = 0; i < fMesh->Base.size(); ++i) {
        EmitNormal(gl, fMesh->Normals[i], inverted);
        gl.Vertex(fMesh->Base[i]);
        gl.Vertex(fMesh->Top[i]);
    }
    gl.End();
}

void T3DTeilZylinder::ForEachBoundingPoint(const std::function<void(const TDPoint&)>& visit) const {
    for (const TDPoint& p : fMesh->Base) visit(p);
    for (const TDPoint& p : fMesh->Top) visit(p);
}

void T3DRohrSegment::Load(TCLStream& stream) {
    T3DTeilZylinder::Load(stream);
    Thickness = ReadNumber(stream);
    InnerColor = stream.ReadCardinal();
    TopColor = stream.ReadCardinal();
    BottomColor = stream.ReadCardinal();
    Flags = stream.ReadInteger();
}

std::string T3DRohrSegment::MeshKey() const {
    std::string key = T3DTeilZylinder::MeshKey();
    AppendKey(key, Thickness);
    return key;
}

TCylinderMesh T3DRohrSegment::MakeMesh() const {
    // The outer surface is the inner one offset by Thickness along each point's polar direction:
    // (3, 4) with Thickness 1 becomes (3.6, 4.8); a point on the axis moves to (Thickness, 0).
    TCylinderMesh mesh = T3DTeilZylinder::MakeMesh();
    // Each inner point moved outwards in its own direction.
    auto outward = [&](const TDPoint& p) {
        const double a = std::atan2(p.Y, p.X), r = std::hypot(p.X, p.Y) + Thickness;
        return TDPoint{std::cos(a) * r, std::sin(a) * r, p.Z};
    };
    for (const TDPoint& p : mesh.Base) mesh.OuterBase.push_back(outward(p));
    for (const TDPoint& p : mesh.Top) mesh.OuterTop.push_back(outward(p));
    return mesh;
}

void T3DRohrSegment::ForEachBoundingPoint(const std::function<void(const TDPoint&)>& visit) const {
    // Only the outer rings are visited for the bounds.
    for (const TDPoint& p : fMesh->OuterBase) visit(p);
    for (const TDPoint& p : fMesh->OuterTop) visit(p);
}

void T3DRohrSegment::Draw3D(GL& gl) {
    if (Vertices.empty() || !fMesh) return;
    // The guards restore the polygon state set by SetCulling and SetFrontMode and pop the shape
    // frame on every return.
    TAttribGuard attrib(gl, GL::POLYGON_BIT);
    SetCulling(gl);
    SetFrontMode(gl);
    TPushedMatrix matrix(gl);
    EnterShapeFrame(gl, Vertices[0], Turn);
    // The shared recording holds colour changes and end choices, so colours and flags join the
    // key.
    std::string key = MeshKey() + "body";
    for (TColorRef c : {MainColor(), InnerColor, TopColor, BottomColor}) AppendKey(key, c);
    AppendKey(key, Flags);
    DrawShared(gl, key, [&](GL& g) { DrawBody(g); });
}

void T3DRohrSegment::DrawBody(GL& gl) const {
    const TCylinderMesh& m = *fMesh;
    const size_t n = m.Base.size() - 1;
    auto downFrom = [&](const std::function<void(size_t)>& emit) {
        // Walking from n down to 0 reverses the winding, turning a surface the other way; i-- > 0
        // stops without wrapping the unsigned index.
        for (size_t i = n + 1; i-- > 0;) emit(i);
    };
    auto upTo = [&](const std::function<void(size_t)>& emit) {
        for (size_t i = 0; i <= n; ++i) emit(i);
    };
    // Each fan has its centre on the axis at height z; down reverses the ring order so the fan
    // faces the other side.
    auto fan = [&](double z, const TDPointArray& ring, bool down) {
        gl.Begin(GL::TRIANGLE_FAN);
        gl.Vertex(0, 0, z);
        if (down)
            downFrom([&](size_t i) { gl.Vertex(ring[i]); });
        else
            upTo([&](size_t i) { gl.Vertex(ring[i]); });
        gl.End();
    };
    gl.Begin(GL::QUAD_STRIP);
    upTo([&](size_t i) {
        EmitNormal(gl, m.Normals[i], false);
        gl.Vertex(m.OuterBase[i]);
        gl.Vertex(m.OuterTop[i]);
    });
    gl.End();
    SetGLColor(gl, InnerColor);
    gl.Begin(GL::QUAD_STRIP);
    // The inner wall runs backwards with inverted normals, so it faces the axis.
    downFrom([&](size_t i) {
        EmitNormal(gl, m.Normals[i], true);
        gl.Vertex(m.Base[i]);
        gl.Vertex(m.Top[i]);
    });
    gl.End();
    SetGLColor(gl, TopColor);
    gl.Normal(0, 0, 1);
    // Bit 0 closes the top with two fans over the whole outer ring, one for each side; otherwise a
    // strip joins the inner and outer top rings.
    if (Flags & 1) {
        fan(Height, m.OuterTop, true);
        SetGLColor(gl, InnerColor);
        gl.Normal(0, 0, -1);
        fan(Height, m.OuterTop, false);
    } else {
        gl.Begin(GL::QUAD_STRIP);
        downFrom([&](size_t i) {
            gl.Vertex(m.Top[i]);
            gl.Vertex(m.OuterTop[i]);
        });
        gl.End();
    }
    // Bit 1 closes the bottom in the same way, with the inner colour facing up and the bottom
    // colour facing down.
    if (Flags & 2) {
        gl.Normal(0, 0, 1);
        SetGLColor(gl, InnerColor);
        fan(0, m.OuterBase, true);
        gl.Normal(0, 0, -1);
        SetGLColor(gl, BottomColor);
        fan(0, m.OuterBase, false);
    } else {
        gl.Normal(0, 0, -1);
        SetGLColor(gl, BottomColor);
        gl.Begin(GL::QUAD_STRIP);
        downFrom([&](size_t i) {
            gl.Vertex(m.OuterBase[i]);
            gl.Vertex(m.Base[i]);
        });
        gl.End();
    }
    // Below a full turn the wall has two cut ends; one quad on the first ring and one on the last
    // close them in the main colour.
    if (Sweep < 359.99) {
        SetGLColor(gl, MainColor());
        gl.Begin(GL::QUADS);
        NormalFromVertices(gl, m.OuterBase[0], m.Base[0], m.Top[0], false);
        for (const TDPoint* p : {&m.OuterBase[0], &m.Base[0], &m.Top[0], &m.OuterTop[0]}) gl.Vertex(*p);
        NormalFromVertices(gl, m.Base[n], m.OuterBase[n], m.OuterTop[n], false);
        for (const TDPoint* p : {&m.Base[n], &m.OuterBase[n], &m.OuterTop[n], &m.Top[n]}) gl.Vertex(*p);
        gl.End();
    }
}

void T3DBogenZylinder::Load(TCLStream& stream) {
    T3DSpecialCylBase::Load(stream);
    Steps = stream.ReadInteger();
    BendRadius = ReadNumber(stream);
}

// Both counts are clamped to at most kMaxSide; a ring needs at least 3 segments.
int32_t T3DBogenZylinder::MeshSegments() const { return std::clamp(Segments, 3, kMaxSide); }
int32_t T3DBogenZylinder::MeshSteps() const { return std::clamp(Steps, 1, kMaxSide); }

std::string T3DBogenZylinder::MeshKey() const {
    std::string key = T3DSpecialCylBase::MeshKey();
    AppendKey(key, Steps);
    AppendKey(key, BendRadius);
    return key;
}

TCylinderMesh T3DBogenZylinder::MakeMesh() const {
    TCylinderMesh mesh;
    const int32_t steps = MeshSteps(), segments = MeshSegments();
    // Sweep is taken in radians here; s is the bend angle of each step.
    const double s = Sweep / steps;
    const double d = TopRadius - BaseRadius;
    const bool varying = std::fabs(d) > 0.05;
    double t = 0;
    if (varying) {
        // For a radius change of more than 0.05, t is a shift along local Z that tilts the ring
        // normals; a non-finite result, such as from a zero Sweep, falls back to 0.
        t = d * std::tan(std::atan(BendRadius * 2 * kPi / Sweep / d) - kPi / 2);
        if (!std::isfinite(t)) t = 0;
    }
    TDPointArray ring;
    for (int32_t k = 0; k <= steps; ++k) {
        // Ring centres lie on a circle of BendRadius in the YZ plane, at step angle k * s.
        mesh.Path.push_back({0, std::cos(k * s) * BendRadius, std::sin(k * s) * BendRadius});
        // Equal radii use the first ring for every step.
        if (k == 0 || varying) {
            // The radius runs linearly from base to top: base 1, top 2 and 4 steps give 1.5 at k =
            // 2.
            const double r = BaseRadius + d * k / steps;
            ring.clear();
            for (int32_t i = 0; i < segments; ++i) {
                const double a = 2 * kPi * i / segments;
                ring.push_back({r * std::cos(a), r * std::sin(a), 0});
            }
        }
        TMatrix3 m;
        // Each ring is turned about X by its centre's angle, so it stays square to the arc.
        RotationMatrixX(m, k * s);
        TDPoint tilt;
        TransformPoint3(m, {0, 0, t}, tilt);
        TDPointArray& rk = mesh.Rings.emplace_back(ring.size());
        TDPointArray& nk = mesh.RingNormals.emplace_back(ring.size());
        for (size_t i = 0; i < ring.size(); ++i) {
            TransformPoint3(m, ring[i], rk[i]);
            // With equal radii the radial offset itself serves as the normal.
            nk[i] = varying ? Add(rk[i], tilt) : rk[i];
        }
    }
    return mesh;
}

void T3DBogenZylinder::DrawMesh(GL& gl, bool inverted) const {
    const TCylinderMesh& m = *fMesh;
    for (size_t k = 1; k < m.Rings.size(); ++k) {
        gl.Begin(GL::QUAD_STRIP);
        const size_t n = m.Rings[k].size();
        // c runs to n, so the strip ends back on point 0 and the tube closes.
        for (size_t c = 0; c <= n; ++c) {
            const size_t i = c % n;  // back to the first point: the tube closes
            EmitNormal(gl, m.RingNormals[k][i], inverted);
            gl.Vertex(Add(m.Rings[k][i], m.Path[k]));
            EmitNormal(gl, m.RingNormals[k - 1][i], inverted);
            gl.Vertex(Add(m.Rings[k - 1][i], m.Path[k - 1]));
        }
        gl.End();
    }
}

void T3DBogenZylinder::ForEachBoundingPoint(const std::function<void(const TDPoint&)>& visit) const {
    // Every ring point is placed on its path centre before it is visited.
    for (size_t k = 0; k < fMesh->Rings.size(); ++k)
        for (const TDPoint& p : fMesh->Rings[k]) visit(Add(p, fMesh->Path[k]));
}

}  // namespace tk3d
