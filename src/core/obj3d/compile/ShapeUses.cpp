#include "obj3d/compile/ShapeUses.h"

#include <cmath>
#include <cstring>
#include <tuple>

namespace tk3d::compile {

namespace {

// The fields of a state that a list's drawing depends on.
auto DrawingFields(const TAttribState& s) {
    return std::tie(s.Color, s.Tex, s.LineWidth, s.PointSize, s.CullFace, s.FrontMode, s.BackMode, s.TexEnv,
                    s.BoundTexture, s.Cull, s.Texture2D, s.Normalize);
}

}  // namespace

std::string ShapeKey(const TGLList& list, const TAttribState& s) {
    std::string key;
    key.reserve(112);
    const TGLList* address = &list;
    key.append(reinterpret_cast<const char*>(&address), sizeof address);
    std::apply([&key](const auto&... field) { (key.append(reinterpret_cast<const char*>(&field), sizeof field), ...); },
               DrawingFields(s));
    return key;
}

// Field by field, each as its bytes (as the key holds it): a tie's state is
// compared at every tie.
bool SameState(const TAttribState& a, const TAttribState& b) {
    return std::apply(
        [&b](const auto&... x) {
            return std::apply(
                [&x...](const auto&... y) { return ((std::memcmp(&x, &y, sizeof x) == 0) && ...); },
                DrawingFields(b));
        },
        DrawingFields(a));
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
    if (!(m(3, 0) == 0 && m(3, 1) == 0 && m(3, 2) == 0 && m(3, 3) == 1)) return false;
    // Zero times a finite number is zero, times any other not a number:
    // one sum tells (every tie's matrix is checked).
    double probe = 0;
    for (double v : m.m) probe += v * 0;
    return probe == 0;
}

TShapeInstance InstanceOf(const TMatrix4& m) {
    TShapeInstance i;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) i.Row[r][c] = float(m(r, c));
    return i;
}

}  // namespace tk3d::compile
