#include "obj3d/LineStrips.h"
#include "obj3d/compile/GrowingArrays.h"
#include "obj3d/compile/PrimitiveOutput.h"

namespace tk3d::compile {

void AddPoints(TSceneBatches& batches, float size, const TPrimVertices& prim) {
    const size_t n = prim.Size();
    if (n == 0) return;
    const TSceneVertex* v = prim.Out.data();
    TPointBatch& batch = batches.Points(size, GL::FRONT_AND_BACK, n);
    GrowBox(batch.Box, v, n);
    auto& out = batch.Vertices;
    MakeRoom(out, n, kSegmentVertices);
    out.insert(out.end(), v, v + n);
    batches.Spend(n * sizeof(TSceneVertex));
}

void AddPolyline(TSceneBatches& batches, TLineBatch& batch, const TSceneVertex* v, size_t n) {
    // A thin line that repeats a recent one of its batch writes no pixel
    // under the depth test; wide ones join their neighbours, which a repeat
    // may not share.
    const bool thin = IsThinLine(batch.Width);
    TRecentPolylines& recent = batches.RecentLines();
    if (thin && recent.Repeats(batch.Vertices, v, n)) return;
    const size_t grown = AppendPolyline(batch, v, n);
    if (thin) recent.Add(batch.Vertices.size() - 1 - n, n);
    batches.Spend(grown * sizeof(TSceneVertex));
}

void AddLines(TSceneBatches& batches, float width, uint32_t mode, const TPrimVertices& prim) {
    const size_t n = prim.Size();
    if (n < 2) return;
    const TSceneVertex* v = prim.Out.data();
    const size_t used = mode == GL::LINES ? n - n % 2 : n;
    // Every polyline its vertices and a break, at most.
    const size_t most = mode == GL::LINES ? used / 2 * 3 : n + 3;
    TLineBatch& batch = batches.Lines(width, GL::FRONT_AND_BACK, most);
    GrowBox(batch.Box, v, used);
    MakeRoom(batch.Vertices, most, kSegmentVertices);
    if (mode == GL::LINES) {
        for (size_t i = 0; i + 1 < used; i += 2)
            if (DrawableLineVertex(v[i]) && DrawableLineVertex(v[i + 1])) AddPolyline(batches, batch, v + i, 2);
        return;
    }
    // A vertex that cannot be drawn ends the polyline before it.
    for (size_t first = 0; first < n;) {
        size_t end = first;
        while (end < n && DrawableLineVertex(v[end])) ++end;
        if (end - first >= 2) AddPolyline(batches, batch, v + first, end - first);
        first = end + 1;
    }
    if (mode == GL::LINE_LOOP && DrawableLineVertex(v[n - 1]) && DrawableLineVertex(v[0])) {
        const TSceneVertex closing[2] = {v[n - 1], v[0]};
        AddPolyline(batches, batch, closing, 2);
    }
}

}  // namespace tk3d::compile
