// 3D drawing of the wires: per span a contact wire and, where both ends
// hang it higher, a messenger with its verticals at the masts.
#include <cmath>

#include "catenary/Catenary.h"
#include "layoutfile/GlobalState.h"
#include "obj3d/GL.h"
#include "obj3d/GLTools.h"

namespace tk3d {

namespace {

struct TSpanEnd {
    double x, y, lower, upper;
    bool hasMessenger;
};

TSpanEnd SpanEnd(const TOLConnection& point) {
    const TExtPoint p = point.AbsolutePosition();
    const double base = point.MastHeight();
    return {p.X, p.Y, base + point.fLowerHeight, base + point.fUpperHeight,
            SnapZero(point.fLowerHeight - point.fUpperHeight) != 0};
}

bool IsFinite(const TSpanEnd& e) {
    return std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.lower) && std::isfinite(e.upper);
}

}  // namespace

void TOHW::PaintGL(GL& gl) {
    if (!HasFlag(sfVisible) || !GlobalSettings.ShowCatenary()) return;
    const int slots = SlotCount();
    for (int slot = 0; slot < slots; ++slot)
        if (!fSlots[size_t(slot)]) return;
    gl.LineWidth(LineWidth > 0 ? LineWidth * ViewScale : 1.0);
    SetGLColor(gl, HasArticle() ? Color : fNoArticleColor);
    for (int k = 0; k < slots / 2; ++k) {
        const TSpanEnd p = SpanEnd(*fSlots[size_t(2 * k)]), q = SpanEnd(*fSlots[size_t(2 * k + 1)]);
        // Heights or positions beyond numbers draw nothing rather than
        // lines to infinity.
        if (!IsFinite(p) || !IsFinite(q)) continue;
        gl.Begin(GL::LINES);
        gl.Vertex(p.x, p.y, p.lower);
        gl.Vertex(q.x, q.y, q.lower);
        gl.End();
        if (!p.hasMessenger || !q.hasMessenger) continue;
        gl.Begin(GL::LINE_STRIP);
        gl.Vertex(p.x, p.y, p.lower);
        gl.Vertex(p.x, p.y, p.upper);
        gl.Vertex(q.x, q.y, q.upper);
        gl.Vertex(q.x, q.y, q.lower);
        gl.End();
    }
}

}  // namespace tk3d
