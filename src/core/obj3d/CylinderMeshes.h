// Mesh primitives of the cylinder family: the partial (conical, elliptic)
// cylinder, the thick-walled pipe segment and the bent cylinder along an
// arc. PrepareGL builds their meshes, ReleaseGL frees them; identical
// primitives share one mesh.
#pragma once
#include <memory>
#include <string>

#include "obj3d/MeshPrimitive.h"

namespace tk3d {

struct TCylinderMesh {
    TDPointArray Base, Top, Normals;  // partial cylinder; the pipe's inner surface
    TDPointArray OuterBase, OuterTop;  // pipe segment
    TDPointArray Path;                 // bent cylinder: ring centres
    TStacks Rings, RingNormals;        // bent cylinder: R[step][segment]
};

class T3DSpecialCylBase : public T3DMeshPrimitive<TCylinderMesh> {
public:
    double BaseRadius = 0, TopRadius = 0, Height = 0;
    int32_t Segments = 0;
    // Degrees (partial cylinder, pipe) or the bend angle in radians.
    double Sweep = 0;
    double BaseRadiusY = 0;
    double StartAngle = 0;  // degrees

    void Load(TCLStream& stream) override;

protected:
    std::string MeshKey() const override;
};

class T3DTeilZylinder : public T3DSpecialCylBase {
public:
    static constexpr int32_t kMaxSegments = 1024;
    int32_t MeshSegments() const;

protected:
    TCylinderMesh MakeMesh() const override;
    void DrawMesh(GL& gl, bool inverted) const override;
    void ForEachBoundingPoint(const std::function<void(const TDPoint&)>& visit) const override;
};

class T3DRohrSegment : public T3DTeilZylinder {
public:
    double Thickness = 0;
    TColorRef InnerColor = 0, TopColor = 0, BottomColor = 0;
    int32_t Flags = 0;  // bit 0 top closed, bit 1 bottom closed

    void Load(TCLStream& stream) override;
    // One pass: outer and inner surface, ends and cut faces in their colours.
    void Draw3D(GL& gl) override;

protected:
    TCylinderMesh MakeMesh() const override;
    std::string MeshKey() const override;
    void ForEachBoundingPoint(const std::function<void(const TDPoint&)>& visit) const override;

private:
    void DrawBody(GL& gl) const;
};

class T3DBogenZylinder : public T3DSpecialCylBase {
public:
    int32_t Steps = 0;
    double BendRadius = 0;
    static constexpr int32_t kMaxSide = 128;
    int32_t MeshSegments() const;
    int32_t MeshSteps() const;

    void Load(TCLStream& stream) override;

protected:
    TCylinderMesh MakeMesh() const override;
    std::string MeshKey() const override;
    void DrawMesh(GL& gl, bool inverted) const override;
    void ForEachBoundingPoint(const std::function<void(const TDPoint&)>& visit) const override;
};

}  // namespace tk3d
