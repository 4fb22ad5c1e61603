// Filled or outlined shapes of the plan: rectangles (also with rounded
// corners, drawn plain), ellipses and polygons, lying flat at their height.
#pragma once
#include <array>
#include <cstdint>

#include "drawables/Draht.h"

namespace tk3d {

class TShape : public TDraht {
public:
    bool Filled = false;
    TColorRef FillColor = 0;

    void Load(TCLStream& stream) override;
    // The fill (when Filled) in FillColor, then the outline in the object's
    // colour, both at the object's position.
    void PaintGL(GL& gl) override;
    virtual void FillShape(GL& gl) = 0;
    virtual void OutlineShape(GL& gl) = 0;
    // Only polygons are polylines among the shapes.
    bool IsPolyline() const override { return false; }
    uint8_t ObjectKind() const override { return okShape; }
};

class TRailRect : public TShape {
public:
    // From exactly four outline segments: the first one's start and the
    // second one's end; otherwise all 0.
    TRect ShapeRect() const;
    void FillShape(GL& gl) override;
    void OutlineShape(GL& gl) override;

private:
    void RectangleCorners(GL& gl) const;
};

class TRoundRailRect : public TRailRect {
public:
    // Kept as read; the 3D view draws a plain rectangle.
    std::array<int32_t, 4> Rounding{};

    void Load(TCLStream& stream) override;
};

class TRailEllipse : public TRailRect {
public:
    void FillShape(GL& gl) override;
    void OutlineShape(GL& gl) override;

private:
    void DrawDisk(GL& gl, bool outline);
};

class TRailPolygon : public TShape {
public:
    // Polygons with more corners are outlined only: the tessellator's cost
    // grows faster than the corner count.
    static constexpr size_t kMaxFillCorners = 20000;

    void FillShape(GL& gl) override;
    void OutlineShape(GL& gl) override;
    bool IsPolyline() const override { return true; }
};

}  // namespace tk3d
