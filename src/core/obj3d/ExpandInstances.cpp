/*
 * Flattens instanced shapes into the scene's plain batches. For every instance of every shape,
 * each triangle, line and point batch is moved into place by the instance's transform and appended
 * to a scene batch of the same state, width or size. The latest matching batch is reused, or a new
 * one is opened. Afterwards the scene holds no shapes.
 */
#include <algorithm>

#include "obj3d/CompiledScene.h"

namespace tk3d {

namespace {

// Applies the instance's three transform rows in double, then rounds back to float; only the
// position changes. Example: Row[0] = {1, 0, 0, 5} turns x = 2 into 7.
TSceneVertex Placed(const TShapeInstance& at, TSceneVertex v) {
    const double x = v.Pos[0], y = v.Pos[1], z = v.Pos[2];
    for (int r = 0; r < 3; ++r) v.Pos[r] = float(at.Row[r][0] * x + at.Row[r][1] * y + at.Row[r][2] * z + at.Row[r][3]);
    return v;
}

// The last batch for which `same` holds, or a new one made by `make`.
template <class TBatch, class FSame, class FMake>
TBatch& BatchFor(std::vector<TBatch>& batches, FSame same, FMake make) {
    // Searching from the back makes the newest matching batch grow; an earlier one is used only
    // when no later batch matches.
    auto it = std::find_if(batches.rbegin(), batches.rend(), same);
    if (it != batches.rend()) return *it;
    return batches.emplace_back(make());
}

void Expand(const TShapeInstance& at, const TTriangleBatch& from, std::vector<TTriangleBatch>& into) {
    TTriangleBatch& out = BatchFor(
        into, [&](const TTriangleBatch& b) { return b.State == from.State; },
        [&] { return TTriangleBatch{from.State, {}, {}, {}, {}, {}}; });
    // The shape's indices count from zero, so offsetting them by the vertices already present
    // keeps them on the copies: with 100 vertices there, index 3 becomes 103.
    const uint32_t base = uint32_t(out.Vertices.size());
    for (const TSceneVertex& v : from.Vertices) out.Vertices.push_back(Placed(at, v));
    for (uint32_t i : from.Indices) out.Indices.push_back(base + i);
    // Tex, Edges and Sizes are appended unchanged, without the transform.
    out.Tex.insert(out.Tex.end(), from.Tex.begin(), from.Tex.end());
    out.Edges.insert(out.Edges.end(), from.Edges.begin(), from.Edges.end());
    out.Sizes.insert(out.Sizes.end(), from.Sizes.begin(), from.Sizes.end());
}

template <class TBatch, class FSize>
void ExpandSized(const TShapeInstance& at, const TBatch& from, std::vector<TBatch>& into, FSize size) {
    TBatch& out = BatchFor(
        into, [&](const TBatch& b) { return size(b) == size(from); },
        [&] {
            TBatch b;
            size(b) = size(from);
            return b;
        });
    // Only the vertices are copied; the target batch is matched by width or size alone.
    for (const TSceneVertex& v : from.Vertices) out.Vertices.push_back(Placed(at, v));
}

}  // namespace

TCompiledScene ExpandInstances(TCompiledScene scene) {
    // The clear puts the moved-from vector into a known empty state, so the result holds no
    // shapes.
    std::vector<TSceneShape> shapes = std::move(scene.Shapes);
    scene.Shapes.clear();
    for (const TSceneShape& shape : shapes)
        for (const TShapeInstance& at : shape.Instances) {
            for (const TTriangleBatch& b : shape.Triangles) Expand(at, b, scene.Triangles);
            for (const TLineBatch& b : shape.Lines)
                ExpandSized(at, b, scene.Lines, [](auto& batch) -> auto& { return batch.Width; });
            for (const TPointBatch& b : shape.Points)
                ExpandSized(at, b, scene.Points, [](auto& batch) -> auto& { return batch.Size; });
        }
    return scene;
}

}  // namespace tk3d
