// The common part of the mesh primitives: a mesh built by PrepareGL (and
// shared by identical primitives), freed by ReleaseGL, drawn at the first
// entry turned by three angles, once or two-sided, and measured by the
// points that bound it.
#pragma once
#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "obj3d/GL.h"
#include "obj3d/GLGuards.h"
#include "obj3d/SharedShapes.h"
#include "obj3d/ShapeFrame.h"
#include "obj3d/T3DLinie.h"
#include "objects/Geometry.h"

namespace tk3d {

// A normal of a mesh, reversed for the back faces.
inline void EmitNormal(GL& gl, const TDPoint& n, bool inverted) {
    if (inverted)
        gl.Normal(-n.X, -n.Y, -n.Z);
    else
        gl.Normal(n.X, n.Y, n.Z);
}

template <class TMesh>
class T3DMeshPrimitive : public T3DLinie {
public:
    TShapeTurn Turn;

    void PrepareGL() override { BuildMesh(); }
    void ReleaseGL() override { FreeMesh(); }
    // Nothing while the mesh is not built.
    void Draw3D(GL& gl) override {
        if (Vertices.empty() || !fMesh) return;
        TAttribGuard attrib(gl, GL::POLYGON_BIT);
        TPushedMatrix matrix(gl);
        EnterShapeFrame(gl, Vertices[0], Turn);
        DrawPasses(gl, [&](bool inverted) {
            DrawShared(gl, MeshKey() + (inverted ? 'i' : 'o'), [&](GL& g) { DrawMesh(g, inverted); });
        });
    }
    // Builds the mesh if needed; the rounded extremes of the turned points
    // plus the first entry's Z. Without a centre or a mesh (0, 0): an
    // empty mesh's extremes would stay at +-2^31. Identical primitives
    // turned alike share their extremes, worked out once.
    void GetZRange(int32_t& top, int32_t& bottom) override {
        top = bottom = 0;
        if (Vertices.empty()) return;
        BuildMesh();
        std::string key = MeshKey() + "z";
        AppendKey(key, Turn.X), AppendKey(key, Turn.Y), AppendKey(key, Turn.Z);
        // Kept while the parameters stay as they were.
        const size_t hash = std::hash<std::string>()(key);
        if (!fZExtent || fZKeyHash != hash) {
            fZExtent = SharedMesh<TZExtent>(key, [this] { return TurnedZExtent(); });
            fZKeyHash = hash;
        }
        if (!fZExtent->Any) return;
        const int32_t base = RoundToInt(Vertices[0].Z);
        top = SatAdd(fZExtent->High, base);
        bottom = SatAdd(fZExtent->Low, base);
    }

    void BuildMesh() {
        if (!fMesh) fMesh = SharedMesh<TMesh>(MeshKey(), [this] { return MakeMesh(); });
    }
    void FreeMesh() { fMesh.reset(); }
    const TMesh* Mesh() const { return fMesh.get(); }

protected:
    virtual TMesh MakeMesh() const = 0;
    // The class and every parameter the mesh is built from.
    virtual std::string MeshKey() const = 0;
    virtual void DrawMesh(GL& gl, bool inverted) const = 0;
    // The points whose Z bound the shape, about its centre.
    virtual void ForEachBoundingPoint(const std::function<void(const TDPoint&)>& visit) const = 0;

    std::shared_ptr<const TMesh> fMesh;

private:
    struct TZExtent {
        int32_t High = INT32_MIN + 2, Low = INT32_MAX;
        bool Any = false;
    };
    TZExtent TurnedZExtent() const {
        TZExtent e;
        const TShapeTurner turn(Turn);
        ForEachBoundingPoint([&](const TDPoint& p) {
            const int32_t z = RoundToInt(turn.Apply(p).Z);
            e.High = std::max(e.High, z);
            e.Low = std::min(e.Low, z);
            e.Any = true;
        });
        return e;
    }
    std::shared_ptr<const TZExtent> fZExtent;
    size_t fZKeyHash = 0;
};

}  // namespace tk3d
