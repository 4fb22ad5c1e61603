// Mesh primitives of the sphere family: the partial sphere, the partial
// ellipsoid and the spherical shell. Their grids run from the equator
// (ring 0) upwards and about Z (column 0 on +X); PrepareGL builds them,
// ReleaseGL frees them. Identical primitives share one mesh.
#pragma once
#include <memory>
#include <string>

#include "obj3d/MeshPrimitive.h"

namespace tk3d {

struct TSphereMesh {
    TStacks P;        // positions, P[ring][column]
    TStacks Normals;  // empty: a point is its own normal
    TStacks Inner;    // the shell's inner surface
};

class T3DTeilKugel : public T3DMeshPrimitive<TSphereMesh> {
public:
    double AzimuthSweep = 0;    // radians about Z
    double ElevationSweep = 0;  // radians from the equator upwards
    double Radius = 0;
    int32_t Stacks = 0, Slices = 0;

    // Grids larger than this per side are cut to it: the mesh stays bounded.
    static constexpr int32_t kMaxSide = 128;

    void Load(TCLStream& stream) override;
    // The grid closes with a fan at the pole.
    bool ClosedTop() const;
    // Stacks and slices as used: at least 1, at most kMaxSide.
    int32_t MeshStacks() const;
    int32_t MeshSlices() const;

protected:
    TSphereMesh MakeMesh() const override;
    std::string MeshKey() const override;
    void DrawMesh(GL& gl, bool inverted) const override;
    void ForEachBoundingPoint(const std::function<void(const TDPoint&)>& visit) const override;
    // Meridian grid of the given radii about Z.
    TStacks SphereGrid(double radius, double radiusZ) const;
    // Quad strips between the rings and, closed at the top, the pole fan.
    void DrawGrid(GL& gl, const TStacks& grid, const TStacks* normals, bool inverted) const;
};

class T3DTeilEllipsoid : public T3DTeilKugel {
public:
    double RadiusY = 0, RadiusZ = 0;
    void Load(TCLStream& stream) override;

protected:
    TSphereMesh MakeMesh() const override;
    std::string MeshKey() const override;
};

class T3DSchale : public T3DTeilKugel {
public:
    double Thickness = 0;
    TColorRef InnerColor = 0, EdgeColor = 0;
    void Load(TCLStream& stream) override;
    void Draw3D(GL& gl) override;

protected:
    TSphereMesh MakeMesh() const override;
    std::string MeshKey() const override;

private:
    // Strips joining the outer and the inner surface along the open borders.
    void DrawRims(GL& gl) const;
};

}  // namespace tk3d
