/*
 * Draws the plan's flat shapes at their height. TShape::PaintGL sets translation, line width and
 * polygon mode, then calls the subclass's FillShape and OutlineShape. Rectangles and ellipses take
 * their box from ShapeRect: the ellipse scales a circle into it, and polygons fill through the
 * tessellator and outline their polyline points.
 */
#include "drawables/Shapes.h"

#include <cmath>

#include "layoutfile/GlobalState.h"
#include "layoutfile/Stream.h"
#include "obj3d/GL.h"
#include "obj3d/GLTools.h"
#include "obj3d/Tessellation.h"

namespace tk3d {

namespace {

constexpr int kDiskSlices = 32;

}  // namespace

void TShape::Load(TCLStream& stream) {
    TDraht::Load(stream);
    // Read after TDraht's own fields.
    Filled = stream.ReadBoolean();
    FillColor = stream.ReadCardinal();
}

// PushAttrib with POLYGON_BIT restores the polygon mode afterwards, and the matrix push undoes the
// translation. Line widths below 1 draw 1 pixel wide; others are scaled by ViewScale. The fill is
// drawn before the outline so the outline lies on top.
void TShape::PaintGL(GL& gl) {
    // A shape at no real place or height draws nothing.
    if (!std::isfinite(Position.X) || !std::isfinite(Position.Y) || !std::isfinite(GetHeight())) return;
    gl.PushMatrix();
    gl.Translated(Position.X, Position.Y, 0);
    gl.PushAttrib(GL::POLYGON_BIT);
    gl.LineWidth(LineWidth < 1 ? 1.0 : LineWidth * ViewScale);
    if (Filled) {
        gl.PolygonMode(GL::FRONT_AND_BACK, GL::FILL);
        SetGLColor(gl, FillColor);
        FillShape(gl);
    }
    gl.PolygonMode(GL::FRONT_AND_BACK, GL::LINE);
    SetGLColor(gl, Color);
    OutlineShape(gl);
    gl.PopAttrib();
    gl.PopMatrix();
}

// The count is checked both on Lines and on the collected pointers. Example: segments starting at
// (0,0) and ending at (100,50) give Left 0, Top 0, Right 100, Bottom 50.
TRect TRailRect::ShapeRect() const {
    std::vector<const TGeradeLinie*> segments;
    Lines.ForEach([&](const TGeradeLinie& line) { segments.push_back(&line); });
    if (Lines.Count() != 4 || segments.size() != 4) return {};
    const TPoint a = RoundPoint(segments[0]->fStart), b = RoundPoint(segments[1]->fEnd);
    return {a.X, a.Y, b.X, b.Y};
}

void TRailRect::FillShape(GL& gl) {
    gl.Begin(GL::QUADS);
    gl.Normal(0, 0, 1);
    RectangleCorners(gl);
    gl.End();
}

void TRailRect::OutlineShape(GL& gl) {
    gl.Begin(GL::LINE_LOOP);
    RectangleCorners(gl);
    gl.End();
}

// The corners are emitted in order around the rectangle, which both QUADS and LINE_LOOP need.
void TRailRect::RectangleCorners(GL& gl) const {
    const TRect r = ShapeRect();
    const double z = GetHeight();
    gl.Vertex(r.Left, r.Top, z);
    gl.Vertex(r.Right, r.Top, z);
    gl.Vertex(r.Right, r.Bottom, z);
    gl.Vertex(r.Left, r.Bottom, z);
}

void TRoundRailRect::Load(TCLStream& stream) {
    TRailRect::Load(stream);
    // Four integers follow the rectangle's fields.
    for (int32_t& value : Rounding) value = stream.ReadInteger();
}

void TRailEllipse::FillShape(GL& gl) { DrawDisk(gl, false); }
void TRailEllipse::OutlineShape(GL& gl) { DrawDisk(gl, true); }

// Example: Left 0, Right 100, Top 0, Bottom 50 gives hw 50 and hh 25. The circle of radius 50 is
// centred at (50, 25) and scaled by 0.5 in Y into a 100 by 50 ellipse. A negative hh mirrors the
// circle, which leaves the same shape.
void TRailEllipse::DrawDisk(GL& gl, bool outline) {
    const TRect r = ShapeRect();
    // Integer halves, truncated towards zero.
    const int64_t hw = (int64_t(r.Right) - r.Left) / 2, hh = (int64_t(r.Bottom) - r.Top) / 2;
    // A disk of no width has nothing to draw and would divide by zero.
    if (hw == 0) return;
    gl.PushMatrix();
    gl.Translated(double(r.Left + hw), double(r.Top + hh), GetHeight());
    gl.Scaled(1, double(hh) / double(hw), 1);
    // A disk in the plane z = 0 about the origin, with flat normals.
    const double radius = double(hw);
    auto rim = [&](int i) {
        const double a = 2 * kPi * i / kDiskSlices;
        gl.Vertex(radius * std::cos(a), radius * std::sin(a), 0);
    };
    gl.Normal(0, 0, 1);
    // The outline is the rim plus 32 spokes from the centre.
    if (outline) {
        gl.Begin(GL::LINE_LOOP);
        for (int i = 0; i < kDiskSlices; ++i) rim(i);
        gl.End();
        gl.Begin(GL::LINES);
        for (int i = 0; i < kDiskSlices; ++i) {
            gl.Vertex(0, 0, 0);
            rim(i);
        }
        gl.End();
    } else {
        gl.Begin(GL::TRIANGLE_FAN);
        gl.Vertex(0, 0, 0);
        // Running i up to kDiskSlices repeats the first rim point and closes the fan.
        for (int i = 0; i <= kDiskSlices; ++i) rim(i);
        gl.End();
    }
    gl.PopMatrix();
}

void TRailPolygon::FillShape(GL& gl) {
    const std::vector<TPoint> points = PolylinePoints();
    // With fewer than 3 or more than kMaxFillCorners points no fill is drawn; OutlineShape still
    // draws the lines.
    if (points.size() < 3 || points.size() > kMaxFillCorners) return;
    const double z = GetHeight();
    std::vector<TDPoint> corners;
    corners.reserve(points.size());
    for (const TPoint& p : points) corners.push_back({double(p.X), double(p.Y), z});
    gl.Normal(0, 0, 1);
    TessellateContours(gl, {corners}, {.Normal = {0, 0, 1}});
}

void TRailPolygon::OutlineShape(GL& gl) {
    const double z = GetHeight();
    gl.Begin(GL::LINE_LOOP);
    for (const TPoint& p : PolylinePoints()) gl.Vertex(p.X, p.Y, z);
    gl.End();
}

}  // namespace tk3d
