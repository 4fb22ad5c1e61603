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
        if (0 <= first && first <= last && last <= high) Contours.emplace_back(first, last);
    };
    if (Version < 2) {
        add(0, high);
        return;
    }
    const int32_t count = stream.ReadCount(8);
    for (int32_t i = 0; i < count; ++i) {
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
    if (Contours.empty())
        TessellateContours(gl, Vertices, {{0, int32_t(Vertices.size()) - 1}}, MainColor());
    else
        TessellateContours(gl, Vertices, Contours, MainColor());
}

}  // namespace tk3d
