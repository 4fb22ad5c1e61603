// Free polylines (wires of the plan drawing) and dimension lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "drawables/ObjectFont.h"
#include "objects/RailObject.h"

namespace tk3d {

class TDraht : public TRailObject {
public:
    int32_t Width = 0;

    void Load(TCLStream& stream) override;
    // The start point of every outline segment and the end point of the
    // last, rounded to whole millimetres, relative to the position.
    std::vector<TPoint> PolylinePoints() const;
    // The sum of the outline segments' lengths (arcs along the arc).
    double GetLength() const override;
    // The placeable object's rectangle widened by Width.
    TRect GetMyRect(bool withLabels) override;
    bool HasPrice() const override { return false; }
    bool IsPolyline() const override { return true; }
    uint8_t ObjectKind() const override { return okWire; }
};

class TMass : public TDraht {
public:
    static constexpr uint16_t kVersionUnitFields = 2589;

    TObjectFont Font;
    TColorRef TxtColor = 0;
    uint8_t Mark = 0;
    bool ShowUnit = true;
    uint8_t Option = 1;
    int32_t Decimals = 1;

    void Load(TCLStream& stream) override;
    void AfterLoad(const TFontTable& fontTable) override;
    // The dimension's length in the layout's units, with Decimals (0 to 9)
    // decimals: metres or feet and inches on large layouts.
    std::string DimensionText() const;
    std::string DimensionText(double length) const;
    TRect GetMyRect(bool withLabels) override;
    uint8_t ObjectKind() const override { return okDimension; }
};

}  // namespace tk3d
