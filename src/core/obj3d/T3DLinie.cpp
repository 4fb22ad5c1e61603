/*
 * Loads the vertex list shared by the 3D primitives and draws it, either straight in one of GL's
 * own modes or as triangles and quads assembled from strips and fans. Entries are positions or
 * normal entries. fPositions indexes only the positions, so strip and fan arithmetic counts
 * corners while the normal in front of a corner still travels with it. CullMode and FillMode
 * choose culling and polygon modes, and DrawPasses draws front and back in separate passes when
 * culling is off.
 */
#include "obj3d/T3DLinie.h"

#include <algorithm>
#include <cmath>

#include "layoutfile/Stream.h"
#include "obj3d/GL.h"
#include "obj3d/GLGuards.h"
#include "obj3d/GLTools.h"
#include "objects/Geometry.h"

namespace tk3d {

double T3DLinie::ReadNumber(TCLStream& stream) {
    const double v = stream.ReadDouble();
    // NaN and infinities become 0, so no non-finite number reaches the geometry.
    return std::isfinite(v) ? v : 0.0;
}

void T3DLinie::Load(TCLStream& stream) {
    Version = stream.ReadInteger();
    Mode = stream.ReadInteger();
    // This is the last index, not the count: -1 or less reads an empty list.
    const int32_t high = stream.ReadInteger();
    Vertices.clear();
    if (high >= 0) {
        // Widened to 64 bits, so a high of INT32_MAX gives 2^31 without overflow.
        const int64_t count = int64_t(high) + 1;
        stream.CheckCount(count, int64_t(sizeof(T3DVertex)));
        Vertices.resize(size_t(count));
        for (T3DVertex& v : Vertices) {
            v.X = ReadNumber(stream);
            v.Y = ReadNumber(stream);
            v.Z = ReadNumber(stream);
            v.Color = stream.ReadCardinal();
            v.Flags = stream.ReadByte();
            // The three padding bytes are stored with every entry, so they must be consumed to
            // reach the next one.
            stream.ReadBuffer(v.Padding, 3);
        }
    }
    // Older lists used any non-zero flag byte for an own colour.
    if (Version < 4)
        for (T3DVertex& v : Vertices) v.Flags = v.Flags != 0 ? 1 : 0;
    CullMode = stream.ReadByte();
    FillMode = stream.ReadByte();
    if (Version > 2) {
        Reserved[0] = stream.ReadInteger();
        Reserved[1] = stream.ReadInteger();
    }
    // Rebuilt last, once Vertices is final.
    IndexPositions();
}

void T3DLinie::IndexPositions() {
    fPositions.clear();
    for (size_t i = 0; i < Vertices.size(); ++i)
        if (!IsNormalEntry(Vertices[i])) fPositions.push_back(uint32_t(i));
}

bool T3DLinie::AddEntry(const T3DVertex& entry) {
    Vertices.push_back(entry);
    // The whole index is rebuilt on every add, so adding n entries one by one costs O(n^2).
    IndexPositions();
    // Returns true once the entry is a normal, carries its own colour, or the list holds at least
    // two positions.
    return IsNormalEntry(entry) || HasOwnColor(entry) || fPositions.size() > 1;
}

bool T3DLinie::AddVertexEntry(const T3DVertex& entry, bool ownColour, bool isNormal) {
    T3DVertex v = entry;
    SetOwnColor(v, ownColour);
    if (isNormal) MarkAsNormalEntry(v);
    Vertices.push_back(v);
    IndexPositions();
    return isNormal || HasOwnColor(entry) || fPositions.size() > 1;
}

void T3DLinie::GetZRange(int32_t& top, int32_t& bottom) {
    top = 0;
    // Both start at 0, so the range always includes 0. For example, Z values of 5.6 and 30.2 give
    // top 30 and bottom 0.
    bottom = 0;
    for (const T3DVertex& v : Vertices) {
        const int32_t z = RoundToInt(v.Z);
        top = std::max(top, z);
        bottom = std::min(bottom, z);
    }
}

void T3DLinie::SetCulling(GL& gl) const {
    // Mode 0 shows both sides filled, 1 draws back faces as outlines, and 2 culls. Any other value
    // leaves the current state.
    switch (CullMode) {
        case 0:
            gl.Disable(GL::CULL_FACE);
            gl.PolygonMode(GL::BACK, GL::FILL);
            break;
        case 1:
            gl.Disable(GL::CULL_FACE);
            gl.PolygonMode(GL::BACK, GL::LINE);
            break;
        case 2:
            gl.Enable(GL::CULL_FACE);
            break;
        default:
            break;
    }
}

void T3DLinie::SetFrontMode(GL& gl) const { gl.PolygonMode(GL::FRONT, FillMode == 0 ? GL::FILL : GL::LINE); }

void T3DLinie::Draw3D(GL& gl) {
    if (Vertices.empty()) return;
    // The guard covers the polygon state that culling and polygon modes change below.
    TAttribGuard attrib(gl, GL::POLYGON_BIT);
    DrawVertexList(gl);
}

void T3DLinie::DrawVertexList(GL& gl) const {
    // The first entry alone decides whether normal entries are used at all.
    const bool explicitNormals = IsNormalEntry(Vertices[0]);
    // Modes 1-3 are GL's lines, line loop and line strip. They go to Begin unchanged and are drawn
    // in a single pass.
    if (Mode >= 1 && Mode <= 3) {
        SetCulling(gl);
        SetFrontMode(gl);
        gl.Begin(uint32_t(Mode));
        for (const T3DVertex& e : Vertices) EmitEntry(gl, e, explicitNormals);
        gl.End();
        return;
    }
    DrawPasses(gl, [&](bool invert) { DrawFaces(gl, explicitNormals, invert); });
}

void T3DLinie::DrawPasses(GL& gl, const std::function<void(bool invert)>& draw) const {
    // When the primitive sets its own culling, one pass suffices.
    if (CullMode != 0) {
        SetCulling(gl);
        SetFrontMode(gl);
        draw(false);
        return;
    }
    // With CullMode 0 the front pass culls back faces. FillMode 2 skips this pass and draws the
    // back side only.
    if (FillMode != 2) {
        SetFrontMode(gl);
        gl.CullFace(GL::BACK);
        gl.Enable(GL::CULL_FACE);
        draw(false);
        gl.Disable(GL::CULL_FACE);
    }
    // The back pass culls front faces, fills the backs and passes invert to the drawing. It ends
    // with culling off and CullFace back at BACK.
    gl.PolygonMode(GL::BACK, GL::FILL);
    gl.CullFace(GL::FRONT);
    gl.Enable(GL::CULL_FACE);
    draw(true);
    gl.Disable(GL::CULL_FACE);
    gl.CullFace(GL::BACK);
}

void T3DLinie::EmitEntry(GL& gl, const T3DVertex& e, bool explicitNormals) const {
    if (IsNormalEntry(e)) {
        // Without explicit normals a normal entry is skipped, which leaves the computed normal in
        // effect.
        if (explicitNormals) gl.Normal(e.X, e.Y, e.Z);
        return;
    }
    if (HasOwnColor(e)) SetGLColor(gl, e.Color);
    gl.Vertex(e.X, e.Y, e.Z);
}

void T3DLinie::EmitVertex(GL& gl, size_t k, bool explicitNormals) const {
    // An index past the positions is ignored, so a short list just emits fewer corners.
    if (k >= fPositions.size()) return;
    const size_t at = fPositions[k];
    // The normal entry right before a position belongs to it, so strips that revisit a corner out
    // of order send its normal again.
    if (at > 0 && IsNormalEntry(Vertices[at - 1])) EmitEntry(gl, Vertices[at - 1], explicitNormals);
    EmitEntry(gl, Vertices[at], explicitNormals);
}

void T3DLinie::PositionNormal(GL& gl, size_t a, size_t b, size_t c, bool invert) const {
    const size_t n = fPositions.size();
    // If the list has too few positions for the three indices, no normal is sent.
    if (a < n && b < n && c < n) NormalFromVertices(gl, Position(a), Position(b), Position(c), invert);
}

void T3DLinie::EntryNormal(GL& gl, size_t a, size_t b, size_t c, bool invert) const {
    const size_t n = Vertices.size();
    if (a < n && b < n && c < n) NormalFromVertices(gl, Vertices[a], Vertices[b], Vertices[c], invert);
}

void T3DLinie::DrawFaces(GL& gl, bool explicitNormals, bool invert) const {
    const bool computed = !explicitNormals;
    const size_t entries = Vertices.size();
    // Strips and fans count positions, so that explicit normals between
    // them never push an index past the list.
    const size_t positions = fPositions.size();
    switch (Mode) {
        case 0:
        case 1:
        case 2:
        case 3:
            gl.Begin(uint32_t(Mode));
            for (const T3DVertex& e : Vertices) EmitEntry(gl, e, explicitNormals);
            gl.End();
            break;
        case 9:
            gl.Begin(GL::POLYGON);
            if (computed) EntryNormal(gl, 0, 1, 2, invert);
            for (const T3DVertex& e : Vertices) EmitEntry(gl, e, explicitNormals);
            gl.End();
            break;
        case 4:
        case 7: {
            // Triangles and quads count entries, not positions, so a normal is computed every 3 or
            // 4 entries.
            const size_t n = Mode == 4 ? 3 : 4;
            gl.Begin(Mode == 4 ? GL::TRIANGLES : GL::QUADS);
            for (size_t b = 0; b < entries; ++b) {
                if (computed && b % n == 0) EntryNormal(gl, b, b + 1, b + 2, invert);
                EmitEntry(gl, Vertices[b], explicitNormals);
            }
            gl.End();
            break;
        }
        case 5:
            gl.Begin(GL::TRIANGLES);
            if (computed) PositionNormal(gl, 0, 1, 2, invert);
            for (size_t k : {0, 1, 2}) EmitVertex(gl, k, explicitNormals);
            for (size_t i = 3; i < positions; ++i) {
                // Every second triangle of a strip turns the other way.
                const size_t order[3] = {i % 2 ? i : i - 2, i - 1, i % 2 ? i - 2 : i};
                if (computed) PositionNormal(gl, order[0], order[1], order[2], invert);
                for (size_t k : order) EmitVertex(gl, k, explicitNormals);
            }
            gl.End();
            break;
        case 6:
            gl.Begin(GL::TRIANGLES);
            if (computed) PositionNormal(gl, 0, 1, 2, invert);
            for (size_t k : {0, 1, 2}) EmitVertex(gl, k, explicitNormals);
            for (size_t b = 3; b < positions; ++b) {
                if (computed) PositionNormal(gl, 0, b - 1, b, invert);
                // Each later position b closes triangle (0, b-1, b) with the hub and the previous
                // rim position.
                for (size_t k : {size_t(0), b - 1, b}) EmitVertex(gl, k, explicitNormals);
            }
            gl.End();
            break;
        case 8:
            gl.Begin(GL::QUADS);
            if (computed) PositionNormal(gl, 0, 1, 2, invert);
            // Positions come in pairs. Corners 0, 1, 3, 2 go round the first quad, and each
            // further pair closes the next one; for example, b = 5 gives 2, 3, 5, 4.
            for (size_t k : {0, 1, 3, 2}) EmitVertex(gl, k, explicitNormals);
            for (size_t b = 5; b < positions; b += 2) {
                if (computed) PositionNormal(gl, b - 3, b - 2, b, invert);
                for (size_t k : {b - 3, b - 2, b, b - 1}) EmitVertex(gl, k, explicitNormals);
            }
            gl.End();
            break;
        default:
            break;  // not a primitive type: GL would draw nothing
    }
}

}  // namespace tk3d
