#include "obj3d/compile/ShapeUses.h"

#include <cmath>

namespace tk3d::compile {

std::string ShapeKey(const TGLList& list, const TAttribState& s) {
    std::string key;
    key.reserve(112);
    auto add = [&key](const auto& v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    add(&list);
    for (double c : s.Color) add(c);
    add(s.Tex[0]), add(s.Tex[1]), add(s.LineWidth), add(s.PointSize);
    add(s.CullFace), add(s.FrontMode), add(s.BackMode), add(s.TexEnv), add(s.BoundTexture);
    add(uint8_t(s.Cull | s.Texture2D << 1 | s.Normalize << 2));
    return key;
}

bool IsFiniteAffine(const TMatrix4& m) {
    for (double v : m.m)
        if (!std::isfinite(v)) return false;
    return m(3, 0) == 0 && m(3, 1) == 0 && m(3, 2) == 0 && m(3, 3) == 1;
}

TShapeInstance InstanceOf(const TMatrix4& m) {
    TShapeInstance i;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) i.Row[r][c] = float(m(r, c));
    return i;
}

}  // namespace tk3d::compile
