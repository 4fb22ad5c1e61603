// The drawing objects of a generated plan: a title with placeholders,
// dimensions of the plan's extent, a ruler, and shapes.
#pragma once
#include <vector>

#include "WriteDrawables.h"

namespace tk3d::gen {

// Font table keys of the drawings.
constexpr int32_t kTitleFont = 1;
constexpr int32_t kDimensionFont = 2;

// A rectangle of the plan in millimetres, Y up (top > bottom).
struct TPlanBox {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct TDrawingObjects {
    std::vector<tk3dw::WObjectWriter> Objects;
    std::vector<tk3dw::WFontEntry> Fonts;
};

// A shape of the given class filling the rectangle from (x, y) to
// (x + width, y - height), lying at `height`.
tk3dw::WDraht ShapeAt(int16_t classId, double x, double y, double width, double depth, uint32_t fill,
                      uint32_t line, double height = 0);
// A free text at (x, y) in one of the fonts above.
tk3dw::WText TextAt(double x, double y, std::string text, int32_t font, uint32_t colour = 0);

// Around the box: the title above it, dimensions of its width below and
// of its depth to its right, a ruler under the width, and a column of one
// shape of each kind (with a polyline and an arc) right of the box.
TDrawingObjects PlanDrawings(const TPlanBox& box);

}  // namespace tk3d::gen
