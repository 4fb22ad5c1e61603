// Mesh primitives of the sphere family: the partial sphere, the partial
// ellipsoid and the spherical shell. Their grids run from the equator
// (ring 0) upwards and about Z (column 0 on +X); PrepareGL builds them,
// ReleaseGL frees them. Identical primitives share one mesh.
#pragma once
#include <memory>
#include <string>

#include "obj3d/ShapeFrame.h"
#include "obj3d/T3DLinie.h"

namespace tk3d {

struct TSphereMesh {
    TStacks P;        // positions, P[ring][column]
    TStacks Normals;  // empty: a point is its own normal
    TStacks Inner;    // the shell's inner surface
};

class T3DTeilKugel : public T3DLinie {
public:
    double AzimuthSweep = 0;    // radians about Z
    double ElevationSweep = 0;  // radians from the equator upwards
    double Radius = 0;
    int32_t Stacks = 0, Slices = 0;
    TShapeTurn Turn;

    // Grids larger than this per side are cut to it: the mesh stays bounded.
    static constexpr int32_t kMaxSide = 128;

    void Load(TCLStream& stream) override;
    void PrepareGL() override { BuildMesh(); }
    void ReleaseGL() override { FreeMesh(); }
    void Draw3D(GL& gl) override;
    // Builds the mesh if needed; (0, 0) without a centre or a mesh.
    void GetZRange(int32_t& top, int32_t& bottom) override;

    void BuildMesh();
    void FreeMesh() { fMesh.reset(); }
    const TSphereMesh* Mesh() const { return fMesh.get(); }
    // The grid closes with a fan at the pole.
    bool ClosedTop() const;
    // Stacks and slices as used: at least 1, at most kMaxSide.
    int32_t MeshStacks() const;
    int32_t MeshSlices() const;

protected:
    virtual TSphereMesh MakeMesh() const;
    virtual std::string MeshKey() const;
    // Meridian grid of the given radii about Z.
    TStacks SphereGrid(double radius, double radiusZ) const;
    // Quad strips between the rings and, closed at the top, the pole fan.
    void DrawMesh(GL& gl, const TStacks& grid, const TStacks* normals, bool inverted) const;
    // The mesh drawn from a recording shared by identical primitives.
    void DrawSharedMesh(GL& gl, char which, const TStacks& grid, const TStacks* normals, bool inverted) const;

    std::shared_ptr<const TSphereMesh> fMesh;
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
