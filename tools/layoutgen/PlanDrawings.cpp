/*
 * Builds the drawing objects placed around a plan. ShapeAt and TextAt fill in single shape and
 * text records. PlanDrawings takes the plan's box, declares the two fonts those records refer to
 * by key, and adds the title, two dimensions, a ruler and a column of six shapes. The column steps
 * downward from the box's top.
 */
#include "PlanDrawings.h"

#include <algorithm>

namespace tk3d::gen {

namespace {

tk3dw::WLine Straight(double x1, double y1, double x2, double y2) {
    return {.x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2};
}

// A dimension with one measured line from (x, y) by (dx, dy), shown without decimals in the
// dimension font.
tk3dw::WObjectWriter Dimension(double x, double y, double dx, double dy) {
    tk3dw::WMass m;
    m.x = x;
    m.y = y;
    m.lines = {Straight(0, 0, dx, dy)};
    m.fontNumber = kDimensionFont;
    m.color = 0x00404040;
    m.decimals = 0;
    return tk3dw::MassWriter(m);
}

}  // namespace

tk3dw::WDraht ShapeAt(int16_t classId, double x, double y, double width, double depth, uint32_t fill,
                      uint32_t line, double height) {
    tk3dw::WDraht d;
    d.classId = classId;
    d.x = x;
    d.y = y;
    d.height = height;
    // Depth is passed negated, so the rectangle reaches down from (x, y) and (x, y) is its
    // top-left corner.
    d.lines = tk3dw::RectangleLines(0, 0, width, -depth);
    d.filled = true;
    d.fillColor = fill;
    d.color = line;
    return d;
}

tk3dw::WText TextAt(double x, double y, std::string text, int32_t font, uint32_t colour) {
    tk3dw::WText t;
    // Texts lie right of and below the origin.
    t.x = std::max(x, 1.0);
    t.y = std::min(y, -1.0);
    t.text = std::move(text);
    t.fontNumber = font;
    t.txtColor = colour;
    return t;
}

TDrawingObjects PlanDrawings(const TPlanBox& box) {
    TDrawingObjects d;
    // The keys match kTitleFont and kDimensionFont, which the texts and dimensions carry as their
    // font numbers.
    d.Fonts = {{.key = kTitleFont, .font = {.height = -60, .weight = 700, .face = "Arial"}},
               {.key = kDimensionFont, .font = {.height = -30, .weight = 400, .face = "Arial"}}};
    const double width = box.Right - box.Left, depth = box.Top - box.Bottom;
    // The title lies 200 mm above the box, its %-placeholders written as they stand.
    d.Objects.push_back(tk3dw::TextWriter(TextAt(
        box.Left, box.Top + 200, "Plan 1:%ZOOM vom %KURZDATUM, Preis %PREIS", kTitleFont, 0x00802000)));
    // Width dimension 150 mm below the box; the next line puts the depth dimension 150 mm to its
    // right.
    d.Objects.push_back(Dimension(box.Left, box.Bottom - 150, width, 0));
    d.Objects.push_back(Dimension(box.Right + 150, box.Bottom, 0, depth));
    tk3dw::WRuler ruler;
    ruler.x = box.Left;
    // 350 mm below the box, under the width dimension.
    ruler.y = box.Bottom - 350;
    ruler.length = 1000;
    ruler.unitMode = 3;
    ruler.font = {.height = -30, .face = "Arial"};
    d.Objects.push_back(tk3dw::RulerWriter(ruler));

    // The column of shapes, one of each kind.
    const double x = box.Right + 400;
    double y = box.Top;
    // Returns the current top and moves y down by the shape's depth plus a 100 mm gap; with Top =
    // 0 the six shapes start at 0, -300, -600, -850, -1150 and -1350.
    auto next = [&](double depthOfShape) {
        const double at = y;
        y -= depthOfShape + 100;
        return at;
    };
    d.Objects.push_back(
        tk3dw::DrahtWriter(ShapeAt(tk3dw::ids::RailRect, x, next(200), 300, 200, 0x0060A0E0, 0)));
    tk3dw::WDraht rounded =
        ShapeAt(tk3dw::ids::RoundRailRect, x, next(200), 300, 200, 0x00C0C0C0, 0x00404040);
    rounded.rounding = {20, 20, 20, 20};
    d.Objects.push_back(tk3dw::DrahtWriter(rounded));
    d.Objects.push_back(
        tk3dw::DrahtWriter(ShapeAt(tk3dw::ids::RailEllipse, x, next(150), 300, 150, 0x00E0A040, 0x00804000)));
    // Width and depth are 0 because the outline is replaced: a rectangle 300 by 200 with a V
    // notched up to (150, -100) in its bottom edge.
    tk3dw::WDraht polygon = ShapeAt(tk3dw::ids::RailPolygon, x, next(200), 0, 0, 0x0040A040, 0x00204020);
    polygon.lines = {Straight(0, 0, 300, 0), Straight(300, 0, 300, -200), Straight(300, -200, 150, -100),
                     Straight(150, -100, 0, -200), Straight(0, -200, 0, 0)};
    d.Objects.push_back(tk3dw::DrahtWriter(polygon));
    // A three-segment zigzag 300 wide and 100 deep, drawn 2 wide.
    tk3dw::WDraht wire = ShapeAt(tk3dw::ids::Draht, x, next(100), 0, 0, 0, 0x000000C0);
    wire.lines = {Straight(0, 0, 100, -100), Straight(100, -100, 200, 0), Straight(200, 0, 300, -100)};
    wire.lineWidth = 2;
    d.Objects.push_back(tk3dw::DrahtWriter(wire));
    tk3dw::WRailObject arc;
    arc.x = x;
    arc.y = next(150);
    arc.color = 0x000000C0;
    // A half circle of radius 150 whose chord is the 300 mm from its start point to its end point.
    arc.lines = {{.kind = tk3dw::WLine::Arc,
                  .x1 = 0,
                  .y1 = 0,
                  .x2 = 300,
                  .y2 = 0,
                  .sweep = 3.14159265358979323846,
                  .radius = 150,
                  .startAngle = -1.5707963267948966}};
    // Written as a rail object of the arc class, not through DrahtWriter like the other shapes.
    d.Objects.push_back(tk3dw::RailObjectWriter(arc, tk3dw::ids::RailArc));
    return d;
}

}  // namespace tk3d::gen
