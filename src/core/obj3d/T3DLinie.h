// Root of the 3D primitives of library articles: a vertex list drawn as one
// OpenGL primitive type, with optional own colours and explicit normals.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "layoutfile/Streamable.h"
#include "obj3d/Records3D.h"

namespace tk3d {

class GL;

class T3DLinie : public TStreamable {
public:
    int32_t Version = 4;
    TVertexArray Vertices;
    // OpenGL primitive type: 0 points ... 9 polygon.
    int32_t Mode = 0;
    // 0 two-sided, 1 no culling with back faces as outlines, 2 back faces culled.
    uint8_t CullMode = 0;
    // 0 filled front faces, else outlines; 2 suppresses the front pass of
    // two-sided drawing.
    uint8_t FillMode = 0;
    int32_t Reserved[2] = {};

    void Load(TCLStream& stream) override;
    // Draws the primitive in the owner's frame.
    virtual void Draw3D(GL& gl);
    // Builds caches (meshes, glyphs) before a scene is compiled.
    virtual void PrepareGL() {}
    // Frees what PrepareGL built.
    virtual void ReleaseGL() {}
    // Highest and lowest Z in whole millimetres, relative to the owner's base.
    virtual void GetZRange(int32_t& top, int32_t& bottom);

    // Appending entries in code (generated bodies): true when the entry is
    // a normal, carries its own colour, or the list now holds more than one
    // position.
    bool AddEntry(const T3DVertex& entry);
    bool AddVertexEntry(const T3DVertex& entry, bool ownColour, bool isNormal);

    // Number of position entries and the entry index of the k-th of them.
    size_t PositionCount() const { return fPositions.size(); }
    const T3DVertex& Position(size_t k) const { return Vertices[fPositions[k]]; }

protected:
    // A double of the file, 0 when it is not a number or infinite: such
    // values would reach rounding, the matrices and the scene's bounds.
    static double ReadNumber(TCLStream& stream);
    void SetCulling(GL& gl) const;
    void SetFrontMode(GL& gl) const;
    // The vertex-list drawing, inside the caller's attribute push.
    void DrawVertexList(GL& gl) const;
    // Faces by CullMode and FillMode: once, or two-sided as front faces and
    // then back faces (draw(true): reversed normals).
    void DrawPasses(GL& gl, const std::function<void(bool invert)>& draw) const;
    // Entry 0's colour, the colour of shapes that have one.
    TColorRef MainColor() const { return Vertices.empty() ? 0 : Vertices[0].Color; }
    // Rebuilds the position table after the entries changed.
    void IndexPositions();

private:
    void DrawFaces(GL& gl, bool explicitNormals, bool invert) const;
    void EmitEntry(GL& gl, const T3DVertex& e, bool explicitNormals) const;
    void EmitVertex(GL& gl, size_t k, bool explicitNormals) const;
    // Face normal of positions a, b, c; nothing when one is missing.
    void PositionNormal(GL& gl, size_t a, size_t b, size_t c, bool invert) const;
    // Face normal of entries a, b, c; nothing when one is missing.
    void EntryNormal(GL& gl, size_t a, size_t b, size_t c, bool invert) const;

    // Entry index of every position, in order: finding the k-th position
    // must not scan the list.
    std::vector<uint32_t> fPositions;
};

}  // namespace tk3d
