// The terrain: integer height points triangulated by incremental Delaunay
// insertion and drawn as a smooth-shaded mesh, limited by its owner's
// outline.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "obj3d/Records3D.h"
#include "objects/Geometry.h"
#include "platform/WinTypes.h"

namespace tk3d {

class GL;
class TCLStream;
class TPointArrayClass;

// A terrain point as stored (16 bytes): Z is the height.
struct dVertex {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Z = 0;
    TColorRef Color = 0;
    bool operator==(const dVertex&) const = default;
};
static_assert(sizeof(dVertex) == 16);

// A triangle of the mesh; the three doubles are the triangulation's
// circumcircle.
struct dTriangle {
    int32_t V0 = 0;
    int32_t V1 = 0;
    int32_t V2 = 0;
    int32_t CircleKnown = 0;
    double CentreX = 0;
    double CentreY = 0;
    double Radius = 0;
};

// What owns a terrain: it limits the points that may be added and the
// triangles that are drawn by its outline.
class TTerrainOwner {
public:
    virtual ~TTerrainOwner() = default;
    // Closed outline polygon in the terrain's coordinates, or null.
    virtual const TPointArrayClass* TerrainOutline() = 0;
    // The terrain's points changed (the document's caches depend on them).
    virtual void TerrainChanged() {}
};

class TDelaunay {
public:
    explicit TDelaunay(TTerrainOwner* owner = nullptr);

    static constexpr double kCoincidenceEpsilon = 1e-6;

    int32_t fVersion = 1;
    bool fSorted = false;
    bool fBuilt = false;
    TTerrainOwner* fOwner = nullptr;
    int32_t fTriangleCount = 0;
    // Vertices at 1 .. VertexEnd() - 1; index 0 is the stored empty slot.
    std::vector<dVertex> fVertices;
    // Triangles at 1 .. fTriangleCount.
    std::vector<dTriangle> fTriangles;
    // Why the last build left the terrain without triangles, if it failed.
    std::string fBuildError;

    int32_t VertexEnd() const { return int32_t(fVertices.size()); }
    int32_t VertexCount() const { return VertexEnd() - 1; }
    const dVertex& Vertex(int32_t i) const { return fVertices[size_t(i)]; }

    // Version, sorted flag, vertex end and the vertex records; then builds
    // (a terrain read only to be handed on need not be).
    void ReadFrom(TCLStream& stream, bool build = true);
    std::optional<int32_t> FindVertex(int32_t x, int32_t y) const;
    bool InsideOwner(int32_t x, int32_t y) const;
    void AddVertex(int32_t x, int32_t y, bool noCheck, TColorRef color, int32_t height);
    void AddOrUpdateVertex(int32_t x, int32_t y, bool noCheck, bool setColor, TColorRef color, int32_t height);
    // Removes vertex i (1 .. VertexEnd() - 1); later ones move down.
    void RemoveVertex(int32_t i);
    // Removes the vertex at (x, y) unless the owner's outline has a corner there.
    void DeleteVertexAt(int32_t x, int32_t y);
    // Adds dz to every height, clamped to -30000 .. 30000.
    void RaiseAll(int32_t dz);
    void Rotate(const TPoint& centre, double angle);
    // A copy of the vertices for another owner, not built.
    std::unique_ptr<TDelaunay> Clone(TTerrainOwner* newOwner) const;
    // Empty, then the owner's outline corners at height 0.
    void ResetToOwnerPoints();
    void Invalidate();

    // Sorts when needed and triangulates.
    // A terrain whose points cannot be triangulated is left without
    // triangles and says why in fBuildError.
    void Build();
    // The mesh, in the owner's frame, 0.1 below its heights.
    void Draw(GL& gl);
    // Triangles whose reference point lies inside the owner's outline.
    int32_t DrawnTriangleCount();
    // The point of a triangle that decides whether it is drawn.
    TPoint ReferencePoint(const dTriangle& t) const;
    // Per vertex index: the sum of the area-weighted face normals around
    // it. Worked out only for drawing with light: the scenes draw without.
    std::vector<TFPoint> VertexNormals() const;
    // Highest and lowest vertex height; false without vertices.
    bool GetHeightRange(int32_t& top, int32_t& bottom) const;

    // Quicksort of 1 .. VertexEnd() - 1 on X.
    void Sort();

private:
    void Changed();
    bool ReallySorted() const;
    void SkipDuplicates();
    bool ReferenceInside(const dTriangle& t, const TPointArrayClass& outline) const;
    static uint64_t Key(int32_t x, int32_t y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }
    void DropIndex() const { fIndexValid = false; }

    // Index of (x, y) to the lowest vertex index there, built on demand so
    // that adding many points stays linear.
    mutable std::unordered_map<uint64_t, int32_t> fIndex;
    mutable bool fIndexValid = false;
};

// Triangulates vertices 1 .. n of v (sorted by X, no two alike) into tris
// (1-based) and answers the count. Raises "INCIRCUM - F - Points are
// coincident !!" where the method meets three points of equal Y.
int32_t Triangulate(const std::vector<dVertex>& v, int32_t n, std::vector<dTriangle>& tris);

}  // namespace tk3d
