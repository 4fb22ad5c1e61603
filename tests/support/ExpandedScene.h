// Compiled scenes with their shapes' instances flattened, for tests that
// compare an instanced scene with what flattening every call gives.
#pragma once
#include <algorithm>
#include <vector>

#include "obj3d/CompiledScene.h"

namespace tk3dw {

namespace expand {

// A vertex or a face corner where the instance places it.
template <class TWithPos>
TWithPos Placed(const tk3d::TShapeInstance& at, TWithPos v) {
    const double x = v.Pos[0], y = v.Pos[1], z = v.Pos[2];
    for (int r = 0; r < 3; ++r)
        v.Pos[r] = float(at.Row[r][0] * x + at.Row[r][1] * y + at.Row[r][2] * z + at.Row[r][3]);
    return v;
}

// The last batch for which `same` holds, or a new one made by `make`.
template <class TBatch, class FSame, class FMake>
TBatch& BatchFor(std::vector<TBatch>& batches, FSame same, FMake make) {
    auto it = std::find_if(batches.rbegin(), batches.rend(), same);
    if (it != batches.rend()) return *it;
    return batches.emplace_back(make());
}

inline void Triangles(const tk3d::TShapeInstance& at, const tk3d::TTriangleBatch& from,
                      std::vector<tk3d::TTriangleBatch>& into) {
    tk3d::TTriangleBatch& out = BatchFor(
        into, [&](const tk3d::TTriangleBatch& b) { return b.State == from.State; },
        [&] {
            tk3d::TTriangleBatch b;
            b.State = from.State;
            return b;
        });
    const uint32_t base = uint32_t(out.Vertices.size());
    for (const tk3d::TSceneVertex& v : from.Vertices) out.Vertices.push_back(Placed(at, v));
    for (uint32_t i : from.Indices) out.Indices.push_back(base + i);
    out.Tex.insert(out.Tex.end(), from.Tex.begin(), from.Tex.end());
    out.Sizes.insert(out.Sizes.end(), from.Sizes.begin(), from.Sizes.end());
}

// Lines (points): into the last batch of the same width (size) and sides.
template <class TBatch, class FSize>
TBatch& SizedBatch(const TBatch& from, std::vector<TBatch>& into, FSize size) {
    return BatchFor(
        into, [&](const TBatch& b) { return size(b) == size(from) && b.Sides == from.Sides; },
        [&] {
            TBatch b;
            size(b) = size(from);
            b.Sides = from.Sides;
            return b;
        });
}

// Strips placed as they are, their breaks kept.
inline void Lines(const tk3d::TShapeInstance& at, const tk3d::TLineBatch& from, std::vector<tk3d::TLineBatch>& into) {
    tk3d::TLineBatch& out = SizedBatch(from, into, [](auto& batch) -> auto& { return batch.Width; });
    for (const tk3d::TSceneVertex& v : from.Vertices) out.Vertices.push_back(tk3d::IsLineBreak(v) ? v : Placed(at, v));
}

inline void Points(const tk3d::TShapeInstance& at, const tk3d::TPointBatch& from,
                   std::vector<tk3d::TPointBatch>& into) {
    tk3d::TPointBatch& out = SizedBatch(from, into, [](auto& batch) -> auto& { return batch.Size; });
    for (const tk3d::TSceneVertex& v : from.Vertices) out.Vertices.push_back(Placed(at, v));
    for (const tk3d::TFaceCorner& c : from.Faces) out.Faces.push_back(Placed(at, c));
}

}  // namespace expand

// The scene with every instance flattened into the batches of its state,
// as a compiler without instances makes it, up to the order within a state,
// where strips of lines break, and rounding (an instance's vertices are placed by its single-precision
// transform). The box stays the instanced scene's.
inline tk3d::TCompiledScene ExpandInstances(tk3d::TCompiledScene scene) {
    const std::vector<tk3d::TSceneShape> shapes = std::move(scene.Shapes);
    scene.Shapes.clear();
    for (const tk3d::TSceneShape& shape : shapes)
        for (const tk3d::TShapeInstance& at : shape.Instances) {
            for (const tk3d::TTriangleBatch& b : shape.Triangles) expand::Triangles(at, b, scene.Triangles);
            for (const tk3d::TLineBatch& b : shape.Lines) expand::Lines(at, b, scene.Lines);
            for (const tk3d::TPointBatch& b : shape.Points) expand::Points(at, b, scene.Points);
        }
    return scene;
}

}  // namespace tk3dw
