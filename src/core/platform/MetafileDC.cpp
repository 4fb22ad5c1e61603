/*
 * Plays metafile drawing operations in logical coordinates onto a raster. The public State holds
 * the current mapping mode, window and viewport, world transform, selected pen, brush and font,
 * colours and current position; the object table and the save stack hold copies of it or of its
 * parts. Each point goes through ToCanvas (world transform, then the mapping mode's scale from
 * Scale, then the device-to-canvas scale and offset) before it reaches TRaster. Curves become
 * point lists from EllipsePoints, closed shapes go through Polygons (fill, then outline), and text
 * is rendered by a per-thread rasterizer and drawn as a mask.
 */
#include "platform/MetafileDC.h"

#include <algorithm>
#include <cmath>

#include "platform/BmpReader.h"

namespace tk3d {

namespace {

// The save stack of a hostile metafile stays small.
constexpr size_t kMaxSaved = 1024;
// Pixel height of a font whose height is 0 (the device's default font).
constexpr double kDefaultFontPixels = 16;

// SetMapMode accepts only modes from kMapText to kMapAnisotropic; modes 2 to 6 index kMmPerUnit,
// and kMapText leaves logical units equal to device pixels.
constexpr int kMapText = 1, kMapIsotropic = 7, kMapAnisotropic = 8;

// Millimetres per logical unit of the fixed mapping modes 2 to 6.
constexpr double kMmPerUnit[] = {0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};

bool Finite(double v) { return std::isfinite(v); }

// One per thread, kept: it keeps the faces it opened for the next texts.
TTextRasterizer& TextRasterizer() {
    // thread_local gives each thread its own rasterizer, so threads playing metafiles at once
    // never share its opened faces.
    thread_local TTextRasterizer rasterizer;
    return rasterizer;
}

}  // namespace

// objectSlots fixes the table's size for the whole playback; every slot starts Empty.
TMetafileDC::TMetafileDC(TRaster& raster, TPointF scale, TPointF offset, TPointF pixelsPerMm,
                         size_t objectSlots)
    : fRaster(raster), fScale(scale), fOffset(offset), fPixelsPerMm(pixelsPerMm), fObjects(objectSlots) {}

void TMetafileDC::SetObject(size_t slot, const TObject& object) {
    if (slot < fObjects.size()) fObjects[slot] = object;
}

// Takes the lowest Empty slot; when every slot is taken the object is dropped without a trace.
// Forcing Empty to Other keeps the numbering of later objects the same as a player that counts
// every created object, so later SelectObject and DeleteObject indices still match.
void TMetafileDC::AddObject(const TObject& object) {
    for (TObject& o : fObjects)
        if (o.Kind == TKind::Empty) {
            o = object;
            // A slot must never look free once taken, whatever it holds.
            if (o.Kind == TKind::Empty) o.Kind = TKind::Other;
            return;
        }
}

void TMetafileDC::SelectObject(size_t slot) {
    if (slot < fObjects.size()) SelectObject(fObjects[slot]);
}

// Objects of kind Other or Empty leave the state unchanged.
void TMetafileDC::SelectObject(const TObject& object) {
    switch (object.Kind) {
        case TKind::Pen:
            State.Pen = object.Pen;
            break;
        case TKind::Brush:
            State.Brush = object.Brush;
            break;
        case TKind::Font:
            State.Font = object.Font;
            break;
        default:
            break;
    }
}

// Resetting to an Empty object lets AddObject reuse the slot.
void TMetafileDC::DeleteObject(size_t slot) {
    if (slot < fObjects.size()) fObjects[slot] = TObject{};
}

// Saves beyond kMaxSaved are dropped, so a later relative restore lands on an older state than the
// metafile expects.
void TMetafileDC::SaveDC() {
    if (fSaved.size() < kMaxSaved) fSaved.push_back(State);
}

void TMetafileDC::RestoreDC(int32_t which) {
    const int64_t count = int64_t(fSaved.size());
    // With 3 saved states, which = -1 gives index 2 (the latest) and which = 1 gives index 0 (the
    // first); which = 0 and indices outside 0..count-1 change nothing.
    const int64_t index = which < 0 ? count + which : int64_t(which) - 1;
    if (which == 0 || index < 0 || index >= count) return;
    State = fSaved[size_t(index)];
    // Drops the restored state and every one saved after it, so with 3 saved and which = 1 the
    // stack ends empty.
    fSaved.resize(size_t(index));
}

void TMetafileDC::SetMapMode(int mode) {
    if (mode >= kMapText && mode <= kMapAnisotropic) State.MapMode = mode;
}

// A matrix with any infinite or NaN element is rejected whole and the old transform stays.
void TMetafileDC::SetWorld(const double m[6]) {
    for (int i = 0; i < 6; ++i)
        if (!Finite(m[i])) return;
    std::copy(m, m + 6, State.World);
}

void TMetafileDC::ModifyWorld(const double m[6], uint32_t mode) {
    // Row vectors: a point is transformed by [x y 1] x M.
    auto multiply = [](const double* a, const double* b, double* out) {
        out[0] = a[0] * b[0] + a[1] * b[2];
        out[1] = a[0] * b[1] + a[1] * b[3];
        out[2] = a[2] * b[0] + a[3] * b[2];
        out[3] = a[2] * b[1] + a[3] * b[3];
        out[4] = a[4] * b[0] + a[5] * b[2] + b[4];
        out[5] = a[4] * b[1] + a[5] * b[3] + b[5];
    };
    double out[6];
    switch (mode) {
        case 1: {  // identity
            const double identity[6] = {1, 0, 0, 1, 0, 0};
            SetWorld(identity);
            return;
        }
        case 2:  // the new transform first
            multiply(m, State.World, out);
            break;
        case 3:  // the new transform after
            multiply(State.World, m, out);
            break;
        case 4:
            SetWorld(m);
            return;
        // Unknown modes leave the transform as it is.
        default:
            return;
    }
    // SetWorld rejects a product that overflowed to infinity, keeping the previous transform.
    SetWorld(out);
}

// Metric modes: mode 2 is 0.1 mm per unit, so at 4 pixels per mm sx = 0.4 and sy = -0.4; the
// negative y makes larger logical y go up the canvas. Isotropic with viewport extent (200, 100)
// and window extent (100, 100): sx = 2, sy = 1, both become 1 with their signs kept. A zero window
// extent falls back to 1.
TPointF TMetafileDC::Scale() const {
    const TState& s = State;
    double sx = 1, sy = 1;
    if (s.MapMode >= 2 && s.MapMode <= 6) {
        sx = kMmPerUnit[s.MapMode - 2] * fPixelsPerMm.X;
        sy = -kMmPerUnit[s.MapMode - 2] * fPixelsPerMm.Y;
    } else if (s.MapMode == kMapIsotropic || s.MapMode == kMapAnisotropic) {
        sx = s.WinExt.X != 0 ? s.VpExt.X / s.WinExt.X : 1;
        sy = s.WinExt.Y != 0 ? s.VpExt.Y / s.WinExt.Y : 1;
        if (s.MapMode == kMapIsotropic) {
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
    }
    // The mapping mode's factor times the device-to-canvas scale.
    return {sx * fScale.X, sy * fScale.Y};
}

TPointF TMetafileDC::ToCanvas(double x, double y) const {
    const TState& s = State;
    const double* w = s.World;
    // World transform in the row-vector form of ModifyWorld: x' = x*eM11 + y*eM21 + eDx.
    const double wx = x * w[0] + y * w[2] + w[4], wy = x * w[1] + y * w[3] + w[5];
    const TPointF k = Scale();
    // The viewport origin is in device pixels, so it takes only the device-to-canvas scale.
    // Example: identity world, text mode, fScale (2, 2), offset (-10, 0), point (5, 5) gives (0,
    // 10).
    return {(wx - s.WinOrg.X) * k.X + s.VpOrg.X * fScale.X + fOffset.X,
            (wy - s.WinOrg.Y) * k.Y + s.VpOrg.Y * fScale.Y + fOffset.Y};
}

void TMetafileDC::Stroke(const TContour& logical, bool closed) {
    const TPen& pen = State.Pen;
    // Style 5 draws nothing; an empty contour or a spent budget stops before any conversion.
    if (pen.Style == 5 || logical.empty() || fRaster.Exhausted()) return;
    TContour canvas;
    canvas.reserve(logical.size());
    for (const TPointF& p : logical) canvas.push_back(ToCanvas(p.X, p.Y));
    const double* w = State.World;
    const double worldScale = std::sqrt(std::abs(w[0] * w[3] - w[1] * w[2]));
    // A width of 0 or less is one pixel. Otherwise logical width times the x scale times the
    // world's linear scale: width 3, Scale().X 0.5 and a world scaling by 2 give 3 pixels. The y
    // scale is not used, so an anisotropic mapping keeps the x-derived width.
    const double width = pen.Width <= 0 ? 1 : pen.Width * std::abs(Scale().X) * worldScale;
    fRaster.StrokePolyline(canvas, closed, width, pen.Color);
}

void TMetafileDC::Fill(const std::vector<TContour>& logical) {
    const TBrush& brush = State.Brush;
    if (brush.Style == 1 || fRaster.Exhausted()) return;
    std::vector<TContour> canvas;
    for (const TContour& ring : logical) {
        TContour& c = canvas.emplace_back();
        c.reserve(ring.size());
        for (const TPointF& p : ring) c.push_back(ToCanvas(p.X, p.Y));
    }
    // Hatched brushes first fill with the background colour when the background is opaque, then
    // lay the hatch lines in the brush colour; the hatch index is clamped to the six patterns
    // HatchSet draws.
    if (brush.Style == 2) {
        if (State.OpaqueBackground) fRaster.FillPolygons(canvas, State.Winding, TPaint{State.BkColor});
        fRaster.FillPolygons(canvas, State.Winding, TPaint{brush.Color, std::clamp(brush.Hatch, 0, 5)});
        return;
    }
    fRaster.FillPolygons(canvas, State.Winding, TPaint{brush.Color});
}

void TMetafileDC::LineTo(double x, double y) {
    Stroke({State.Pos, {x, y}}, false);
    // The position moves even when the pen draws nothing.
    State.Pos = {x, y};
}

void TMetafileDC::Polyline(const TContour& points) { Stroke(points, false); }

void TMetafileDC::Polygons(const std::vector<TContour>& rings) {
    // Filled before outlined so the outline lies on top; every ring is outlined closed.
    Fill(rings);
    for (const TContour& ring : rings) Stroke(ring, true);
}

void TMetafileDC::Rectangle(double l, double t, double r, double b) {
    Polygons({{{l, t}, {r, t}, {r, b}, {l, b}}});
}

// About one segment per 3 pixels of arc: a full circle of radius 30 pixels gives ceil(2π*30/3) =
// 63 segments. The pixel radius is capped at 1e4 and the count clamped to 4..512, with a NaN count
// becoming 4. Returns n + 1 points including both ends, or none once the budget is spent.
TContour TMetafileDC::EllipsePoints(double l, double t, double r, double b, double a0, double sweep) const {
    if (fRaster.Exhausted()) return {};
    const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
    const TPointF k = Scale();
    const double pixels = std::max(std::abs(rx * k.X), std::abs(ry * k.Y));
    const double steps = std::ceil(std::abs(sweep) * std::min(pixels, 1e4) / 3);
    const int n = int(std::clamp(Finite(steps) ? steps : 4.0, 4.0, 512.0));
    TContour points;
    points.reserve(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double a = a0 + sweep * i / n;
        points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return points;
}

void TMetafileDC::Ellipse(double l, double t, double r, double b) {
    TContour points = EllipsePoints(l, t, r, b, 0, 2 * M_PI);
    if (points.empty()) return;
    // Drops the end point, which repeats the start after a full turn.
    points.pop_back();
    Polygons({points});
}

void TMetafileDC::RoundRect(double l, double t, double r, double b, double w, double h) {
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    // w and h are the full width and height of each corner's ellipse, capped at the box's own size
    // after the box is normalised.
    w = std::min(std::abs(w), r - l);
    h = std::min(std::abs(h), b - t);
    TContour points;
    // Corners clockwise in the box's parameter, from the top right.
    const struct {
        double x, y, a;
    } corners[] = {{r - w, t, -M_PI / 2}, {r - w, b - h, 0}, {l, b - h, M_PI / 2}, {l, t, M_PI}};
    // Each corner is a quarter of its own w by h ellipse; consecutive arcs are joined by straight
    // lines, which form the box's sides.
    for (const auto& c : corners) {
        TContour arc = EllipsePoints(c.x, c.y, c.x + w, c.y + h, c.a, M_PI / 2);
        points.insert(points.end(), arc.begin(), arc.end());
    }
    Polygons({points});
}

void TMetafileDC::Arc(TArcKind kind, double l, double t, double r, double b, double xs, double ys, double xe,
                      double ye) {
    const double cx = (l + r) / 2, cy = (t + b) / 2;
    const double rx = (r - l) / 2, ry = (b - t) / 2;
    // A degenerate box would divide by zero below.
    if (rx == 0 || ry == 0) return;
    // Angles in the box's parameter of the rays through the two points.
    const double a0 = std::atan2((ys - cy) / ry, (xs - cx) / rx),
                 a1 = std::atan2((ye - cy) / ry, (xe - cx) / rx);
    // Counter-clockwise as the canvas shows it (y down): decreasing
    // parameter unless the mapping mirrors one axis.
    const TPointF k = Scale();
    const double* w = State.World;
    // The sign of the whole mapping (scale, world determinant) and of a box given with reversed
    // corners; an odd number of flips mirrors the direction.
    const bool mirrored = (k.X * k.Y * (w[0] * w[3] - w[1] * w[2]) * rx * ry) < 0;
    const bool increasing = mirrored != State.Clockwise;
    double sweep = increasing ? a1 - a0 : a0 - a1;
    if (!Finite(sweep)) return;
    // Sweep lies in (0, 2π]; coincident start and end points give a full ellipse.
    if (sweep <= 0) sweep += 2 * M_PI;
    TContour points = EllipsePoints(l, t, r, b, a0, increasing ? sweep : -sweep);
    if (kind == TArcKind::Arc) {
        Stroke(points, false);
        return;
    }
    // Chord closes the arc with the straight line Polygons draws between its ends; Pie also passes
    // through the centre.
    if (kind == TArcKind::Pie) points.push_back({cx, cy});
    Polygons({points});
}

void TMetafileDC::Text(double x, double y, const std::string& utf8) {
    if (utf8.empty() || fRaster.Exhausted()) return;
    // Alignment bit 1 draws at the current position and advances it afterwards.
    const bool updateCp = (State.TextAlign & 1) != 0;
    if (updateCp) {
        x = State.Pos.X;
        y = State.Pos.Y;
    }
    TLogFontW font = State.Font;
    const double ky = std::abs(Scale().Y);
    // A zero height is the default font's 16 device pixels times the canvas scale; otherwise the
    // logical height is mapped by the y scale, keeping its sign. Heights under one pixel draw
    // nothing.
    const double height = font.lfHeight == 0 ? -kDefaultFontPixels * std::abs(fScale.Y) : font.lfHeight * ky;
    if (!Finite(height) || std::abs(height) < 1) return;
    font.lfHeight = int32_t(std::clamp(std::nearbyint(height), -double(TTextRasterizer::kMaxCellHeight),
                                       double(TTextRasterizer::kMaxCellHeight)));
    // Rendering costs about the area of the text's cells.
    const double cells = std::abs(height) * std::abs(height) * double(utf8.size());
    // Example: a 20-pixel height and 10 bytes of text cost 20*20*10 = 4000; if the budget runs out
    // nothing is rendered.
    if (!fRaster.Spend(int64_t(std::min(cells, 1e15)))) return;
    const TTextBitmap text = TextRasterizer().Render(font, utf8);
    if (text.Width <= 0 || text.Height <= 0) return;
    // Escapement is in tenths of a degree, so 900 is 90°; ux runs along the baseline and uy down
    // the text on the y-down canvas.
    const double angle = font.lfEscapement / 10.0 * M_PI / 180;
    const TPointF ux{std::cos(angle), -std::sin(angle)}, uy{std::sin(angle), std::cos(angle)};
    const uint32_t horizontal = State.TextAlign & 6, vertical = State.TextAlign & 24;
    // Horizontal bits 6 centre and 2 right-align on the reference point; vertical 24 puts it on
    // the baseline (down by the ascent), 8 on the bottom, others on the top.
    const double dx = horizontal == 6 ? text.Width / 2.0 : horizontal == 2 ? text.Width : 0;
    const double dy = vertical == 24 ? text.Ascent : vertical == 8 ? text.Height : 0;
    const TPointF ref = ToCanvas(x, y);
    const TPointF origin{ref.X - ux.X * dx - uy.X * dy, ref.Y - ux.Y * dx - uy.Y * dy};
    // The opaque background is the text's rotated cell box, filled before the glyphs.
    if (State.OpaqueBackground) {
        const double w = text.Width, h = text.Height;
        fRaster.FillPolygons({{origin,
                               {origin.X + ux.X * w, origin.Y + ux.Y * w},
                               {origin.X + ux.X * w + uy.X * h, origin.Y + ux.Y * w + uy.Y * h},
                               {origin.X + uy.X * h, origin.Y + uy.Y * h}}},
                             false, TPaint{State.BkColor});
    }
    fRaster.DrawMask(text.Mask, text.Width, text.Height, origin, angle, State.TextColor);
    if (updateCp) {
        const double kx = Scale().X;
        // The advance is the rendered width in logical units along x only, ignoring the
        // escapement.
        if (kx != 0) State.Pos.X += text.Width / kx;
    }
}

void TMetafileDC::Bitmap(double x, double y, double w, double h, const uint8_t* info, size_t infoSize,
                         const uint8_t* bits, size_t bitsSize) {
    // Bitmaps are decoded no larger than they appear: a 1000 x 800 DIB shown over 100 x 80 canvas
    // pixels is decoded at 100 x 80, and never beyond the source or canvas size, at least 1 x 1.
    if (fRaster.Exhausted() || fRaster.Width() == 0 || fRaster.Height() == 0) return;
    const std::optional<TRgbSize> size = DibImageSize(info, infoSize);
    if (!size || size->Width == 0 || size->Height == 0) return;
    const TPointF a = ToCanvas(x, y), b = ToCanvas(x + w, y + h);
    const double cw = std::abs(b.X - a.X), ch = std::abs(b.Y - a.Y);
    if (!Finite(cw) || !Finite(ch)) return;
    // Decoded no larger than it appears on the canvas.
    const int32_t tw =
        int32_t(std::clamp(std::ceil(cw), 1.0, double(std::min(size->Width, fRaster.Width()))));
    const int32_t th =
        int32_t(std::clamp(std::ceil(ch), 1.0, double(std::min(size->Height, fRaster.Height()))));
    if (const std::optional<TRgbImage> image = DecodeDib(info, infoSize, bits, bitsSize, tw, th))
        fRaster.DrawImage(*image, a.X, a.Y, b.X, b.Y);
}

}  // namespace tk3d
