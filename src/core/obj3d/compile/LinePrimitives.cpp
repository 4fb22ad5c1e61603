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

void AddLines(TSceneBatches& batches, float width, uint32_t mode, const TPrimVertices& prim) {
    const size_t n = prim.Size();
    if (n < 2) return;
    const TSceneVertex* v = prim.Out.data();
    const size_t count = mode == GL::LINES ? n - n % 2 : mode == GL::LINE_STRIP ? 2 * (n - 1) : 2 * n;
    TLineBatch& batch = batches.Lines(width, GL::FRONT_AND_BACK, count);
    GrowBox(batch.Box, v, mode == GL::LINES ? count : n);
    auto& out = batch.Vertices;
    MakeRoom(out, count, kSegmentVertices);
    batches.Spend(count * sizeof(TSceneVertex));
    if (mode == GL::LINES) {
        out.insert(out.end(), v, v + count);
        return;
    }
    for (size_t i = 1; i < n; ++i) {
        out.push_back(v[i - 1]);
        out.push_back(v[i]);
    }
    if (mode == GL::LINE_LOOP) {
        out.push_back(v[n - 1]);
        out.push_back(v[0]);
    }
}

}  // namespace tk3d::compile
