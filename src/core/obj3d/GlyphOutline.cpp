/*
 * Converts one character of a FreeType face into closed polylines and metrics in em units.
 * FreeType's outline decomposition drives the callbacks below, which share a TFlattener. The
 * flattener appends straight points and subdivides conic and cubic curves into chords close enough
 * to the curve. LoadGlyphOutline then normalises the contours: it drops degenerate ones, makes
 * winding consistent and scales by units_per_EM.
 */
#include "obj3d/GlyphOutline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <algorithm>
#include <cmath>

namespace tk3d {

namespace {

// Segments per curve: enough for a chord within `tolerance` of the curve,
// never more than this.
constexpr int kMaxSegments = 64;

// Contours points at the output being filled, and Last is the pen position that each curve starts
// from. Tolerance is in font units, because the glyph is loaded unscaled.
struct TFlattener {
    std::vector<TDPointArray>* Contours;
    TDPoint Last;
    double Tolerance;

    void LineTo(double x, double y) {
        Last = {x, y, 0};
        Contours->back().push_back(Last);
    }
    // Segments whose chords stay within the tolerance, from the size of
    // the curve's second difference.
    int Segments(double bend) const {
        // A curve with second difference d, cut into n equal steps, strays about d / (4n²) from
        // its chords. For example, d = 400 with tolerance 1 gives 10 segments, while a flat curve
        // (d = 0) still gets 1.
        const double n = std::ceil(std::sqrt(bend / (4 * Tolerance)));
        return std::clamp(int(std::isfinite(n) ? n : 1), 1, kMaxSegments);
    }
};

TFlattener& Of(void* user) { return *static_cast<TFlattener*>(user); }

int MoveTo(const FT_Vector* to, void* user) {
    TFlattener& f = Of(user);
    // Each move begins a new contour, and the LineTo callbacks append to the last one.
    f.Contours->emplace_back();
    f.LineTo(double(to->x), double(to->y));
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    Of(user).LineTo(double(to->x), double(to->y));
    return 0;
}

int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    TFlattener& f = Of(user);
    const TDPoint p0 = f.Last;
    const double cx = double(c->x), cy = double(c->y), x2 = double(to->x), y2 = double(to->y);
    const int n = f.Segments(std::hypot(p0.X - 2 * cx + x2, p0.Y - 2 * cy + y2));
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        f.LineTo(u * u * p0.X + 2 * u * t * cx + t * t * x2, u * u * p0.Y + 2 * u * t * cy + t * t * y2);
    }
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    TFlattener& f = Of(user);
    const TDPoint p0 = f.Last;
    const double ax = double(c1->x), ay = double(c1->y), bx = double(c2->x), by = double(c2->y);
    const double x3 = double(to->x), y3 = double(to->y);
    // For a cubic, the larger of its two second differences, scaled by 1.5, serves as the bend.
    const double bend = 1.5 * std::max(std::hypot(p0.X - 2 * ax + bx, p0.Y - 2 * ay + by),
                                       std::hypot(ax - 2 * bx + x3, ay - 2 * by + y3));
    const int n = f.Segments(bend);
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        f.LineTo(a * p0.X + b * ax + c * bx + d * x3, a * p0.Y + b * ay + c * by + d * y3);
    }
    return 0;
}

}  // namespace

bool LoadGlyphOutline(void* facePtr, uint32_t code, bool bold, bool italic, TGlyphOutline& out) {
    const FT_Face face = static_cast<FT_Face>(facePtr);
    // The output is cleared first, so every false return leaves an empty outline.
    out = {};
    if (!face || face->units_per_EM == 0) return false;
    // Unscaled, unhinted loading gives the design coordinates in font units, which are divided by
    // em below.
    if (FT_Load_Char(face, code, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    FT_Outline& outline = slot->outline;
    const double em = face->units_per_EM;
    double advance = double(slot->metrics.horiAdvance);
    if (bold && !(face->style_flags & FT_STYLE_FLAG_BOLD)) {
        // The synthetic bold widens strokes by 1/24 em, and the advance grows by the same amount
        // so neighbours do not collide.
        const FT_Pos strength = FT_Pos(em / 24);
        FT_Outline_Embolden(&outline, strength);
        advance += double(strength);
    }
    if (italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC)) {
        // This 16.16 shear adds 0.2·y to x, slanting the glyph right only when the face is not
        // italic already.
        const FT_Matrix shear{0x10000, FT_Fixed(0.2 * 0x10000), 0, 0x10000};
        FT_Outline_Transform(&outline, &shear);
    }
    TFlattener f{&out.Contours, {}, 1.0};
    const FT_Outline_Funcs funcs{&MoveTo, &LineTo, &ConicTo, &CubicTo, 0, 0};
    // A failed decomposition still returns true, with no contours but with the metrics.
    if (FT_Outline_Decompose(&outline, &funcs, &f) != 0) out.Contours.clear();
    // Closed loops without the repeated start point; outer contours
    // counter-clockwise whatever the font's convention.
    const bool reverse = FT_Outline_Get_Orientation(&outline) == FT_ORIENTATION_TRUETYPE;
    std::erase_if(out.Contours, [](const TDPointArray& c) { return c.size() < 3; });
    for (TDPointArray& c : out.Contours) {
        // The repeated closing point is removed, so each contour is an implicit loop.
        if (c.size() > 1 && c.front() == c.back()) c.pop_back();
        if (reverse) std::reverse(c.begin(), c.end());
        for (TDPoint& p : c) {
            p.X /= em;
            p.Y /= em;
        }
    }
    FT_BBox box;
    FT_Outline_Get_BBox(&outline, &box);
    // A glyph with no points, such as a space, keeps zero box metrics but still has its advance.
    const bool empty = outline.n_points == 0;
    out.BlackBoxX = empty ? 0 : double(box.xMax - box.xMin) / em;
    out.BlackBoxY = empty ? 0 : double(box.yMax - box.yMin) / em;
    out.OriginX = empty ? 0 : double(box.xMin) / em;
    // OriginY is the top of the black box, matching text that hangs from its position.
    out.OriginY = empty ? 0 : double(box.yMax) / em;
    out.AdvanceX = advance / em;
    return true;
}

}  // namespace tk3d
