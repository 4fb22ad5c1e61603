#include "obj3d/LineStrips.h"
#include "obj3d/compile/FaceSplit.h"
#include "obj3d/compile/GrowingArrays.h"
#include "obj3d/compile/PrimitiveOutput.h"

namespace tk3d::compile {

// As GL draws them: every triangle its own edges that start at a corner
// flagged as a boundary (points: those corners), so an edge two triangles
// of a strip share is drawn by each, and a vertex once for each triangle
// in which it starts an edge. Outlines of textured faces keep the vertex
// colours without the texture.
void AddFaceOutline(TSceneBatches& batches, uint32_t polygonMode, uint32_t sides, float size, uint32_t mode,
                    const TPrimVertices& prim, size_t usedVertices) {
    const size_t triangles = FaceTriangles(mode, usedVertices);
    if (triangles == 0) return;
    const bool sided = sides != GL::FRONT_AND_BACK;
    const TSceneVertex* v = prim.Out.data();
    const auto corner = [v](uint32_t k) { return TFaceCorner{{v[k].Pos[0], v[k].Pos[1], v[k].Pos[2]}}; };
    const size_t most = 3 * triangles;  // every corner starts a boundary
    const uint32_t n = uint32_t(usedVertices);
    size_t drawn = 0;
    if (polygonMode == GL::LINE) {
        // A segment of one side takes a strip of its own (start, end,
        // corner, break) at most, one of both sides a strip of two.
        const size_t room = (sided ? 4 : 3) * most;
        TLineBatch& out = batches.Lines(size, sides, room);
        GrowBox(out.Box, v, n);
        MakeRoom(out.Vertices, room, kSegmentVertices);
        size_t grown = 0;
        ForEachBoundary(mode, n, [&](uint32_t a, uint32_t b, uint32_t c) {
            if (!DrawableLineVertex(v[a]) || !DrawableLineVertex(v[b])) return;
            if (!sided) {
                const TSceneVertex edge[2] = {v[a], v[b]};
                AddPolyline(batches, out, edge, 2);
            } else if (DrawableLineVertex(v[c])) {
                grown += AppendOutlineSegment(out, v[a], v[b], v[c]);
            }
        });
        batches.Spend(grown * sizeof(TSceneVertex));
        return;
    }
    TPointBatch& out = batches.Points(size, sides, most);
    GrowBox(out.Box, v, n);
    MakeRoom(out.Vertices, most, kSegmentVertices);
    if (sided) MakeRoom(out.Faces, 2 * most, 2 * kSegmentVertices);
    ForEachBoundary(mode, n, [&](uint32_t a, uint32_t b, uint32_t c) {
        out.Vertices.push_back(v[a]);
        if (sided) out.Faces.push_back(corner(b)), out.Faces.push_back(corner(c));
        ++drawn;
    });
    batches.Spend(drawn * (sizeof(TSceneVertex) + (sided ? 2 * sizeof(TFaceCorner) : 0)));
}

}  // namespace tk3d::compile
