#include "obj3d/compile/ShapeUses.h"

#include <cmath>
#include <cstring>

namespace tk3d::compile {

namespace {

// The fields of a state that a list's drawing depends on, each handed to
// visit as its bytes.
template <class FVisit>
void ForEachDrawingField(const TAttribState& s, FVisit&& visit) {
    const auto bytes = [&visit](const auto& v) { visit(reinterpret_cast<const char*>(&v), sizeof v); };
    for (double c : s.Color) bytes(c);
    bytes(s.Tex[0]), bytes(s.Tex[1]), bytes(s.LineWidth), bytes(s.PointSize);
    bytes(s.CullFace), bytes(s.FrontMode), bytes(s.BackMode), bytes(s.TexEnv), bytes(s.BoundTexture);
    bytes(uint8_t(s.Cull | s.Texture2D << 1 | s.Normalize << 2));
}

}  // namespace

std::string ShapeKey(const TGLList& list, const TAttribState& s) {
    std::string key;
    key.reserve(112);
    const TGLList* address = &list;
    key.append(reinterpret_cast<const char*>(&address), sizeof address);
    ForEachDrawingField(s, [&key](const char* p, size_t n) { key.append(p, n); });
    return key;
}

bool SameState(const TAttribState& a, const TAttribState& b) {
    char fields[2][112];
    size_t used[2] = {0, 0};
    for (int k = 0; k < 2; ++k)
        ForEachDrawingField(k == 0 ? a : b, [&](const char* p, size_t n) {
            std::memcpy(fields[k] + used[k], p, n);
            used[k] += n;
        });
    return std::memcmp(fields[0], fields[1], used[0]) == 0;
}

std::vector<TDPoint> ExtremesOf(const TSceneShape& shape) {
    constexpr size_t kMost = 8;
    std::vector<TDPoint> points;
    const auto add = [&points](const auto& batches) {
        for (const auto& b : batches)
            for (const TSceneVertex& v : b.Vertices)
                if (points.size() <= kMost && !IsLineBreak(v)) points.push_back({v.Pos[0], v.Pos[1], v.Pos[2]});
    };
    add(shape.Triangles), add(shape.Lines), add(shape.Points);
    if (points.size() <= kMost || shape.Box.IsEmpty()) return points;
    points.clear();
    const TBox3& b = shape.Box;
    for (int corner = 0; corner < 8; ++corner)
        points.push_back({corner & 1 ? b.Max.X : b.Min.X, corner & 2 ? b.Max.Y : b.Min.Y,
                          corner & 4 ? b.Max.Z : b.Min.Z});
    return points;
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
