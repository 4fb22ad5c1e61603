/*
 * Reads contours as ranges of the vertex list and fills mode-9 polygons with the GLU tessellator.
 * Other modes, and faces that are both culled and unfilled, go through the base drawing.
 */
#include "obj3d/T3DComplexPolygon.h"

#include "layoutfile/Stream.h"
#include "obj3d/GL.h"
#include "obj3d/GLGuards.h"
#include "obj3d/GLTools.h"
#include "obj3d/Tessellation.h"

namespace tk3d {

void T3DComplexPolygon::Load(TCLStream& stream) {
    T3DLinie::Load(stream);
    const int32_t high = int32_t(Vertices.size()) - 1;
    Contours.clear();
    auto add = [&](int32_t first, int32_t last) {
        // Reversed pairs and pairs outside 0..high are dropped. With an empty list high is -1, so
        // nothing is kept.
        if (0 <= first && first <= last && last <= high) Contours.emplace_back(first, last);
    };
    if (Version < 2) {
        add(0, high);
        return;
    }
    const int32_t count = stream.ReadCount(8);
    for (int32_t i = 0; i < count; ++i) {
        // first is read into its own variable because the evaluation order of function arguments
        // is unspecified.
        const int32_t first = stream.ReadInteger();
        add(first, stream.ReadInteger());
    }
}

void T3DComplexPolygon::Draw3D(GL& gl) {
    if (Vertices.empty()) return;
    if (Vertices.size() > 2) NormalFromVertices(gl, Vertices[0], Vertices[1], Vertices[2], false);
    if (Mode != 9 || (CullMode != 0 && FillMode != 0)) {
        T3DLinie::Draw3D(gl);
        return;
    }
    TAttribGuard attrib(gl, GL::POLYGON_BIT);
    SetCulling(gl);
    SetFrontMode(gl);
    std::vector<std::pair<int32_t, int32_t>> ranges = Contours;
    if (ranges.empty()) ranges.emplace_back(0, int32_t(Vertices.size()) - 1);
    // Contours that repeat the same entries cannot make the work grow
    // beyond a few times the list.
    const size_t budget = 2 * Vertices.size() + 16;
    size_t fed = 0;
    std::vector<TDPointArray> contours;
    for (const auto& [first, last] : ranges) {
        // Example: 10 entries give a budget of 36. Contours are taken while their summed lengths
        // stay within it, and the first one to exceed it ends the list.
        fed += size_t(last - first) + 1;
        if (fed > budget) break;
        TDPointArray& c = contours.emplace_back();
        for (int32_t i = first; i <= last; ++i) {
            const T3DVertex& v = Vertices[size_t(i)];
            c.push_back({v.X, v.Y, v.Z});
        }
    }
    TessellateContours(gl, contours, {.Color = MainColor()});
}

}  // namespace tk3d
