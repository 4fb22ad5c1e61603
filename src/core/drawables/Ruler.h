// Arcs of the plan drawing and measuring tapes.
#pragma once
#include <cstdint>
#include <string>

#include "objects/RailObject.h"

namespace tk3d {

// An arc: the placeable object with its outline segments, nothing more.
class TRailArc : public TRailObject {
public:
    bool HasPrice() const override { return false; }
};

// A measuring tape of Length millimetres with a scale label; it takes part
// in the extents only and draws nothing in 3D.
class TRailRuler : public TRailObject {
public:
    int32_t Length = 0;
    TLogFontW Font;
    int32_t Value1 = 0;
    int32_t UnitMode = 0;
    int32_t Value2 = 0;
    // Height of the label's font per unit of the print scale.
    double LabelScale = 0;

    void Load(TCLStream& stream) override;
    // The length as the tape labels it: millimetres (1), centimetres (2)
    // or metres with up to three decimals (3); sixteenths of an inch (1) or
    // feet and inches (2) in inch units.
    std::string RulerLabel() const;
    void PaintGL(GL&) override {}
    TRect GetMyRect(bool withLabels) override;
    bool HasPrice() const override { return false; }
};

}  // namespace tk3d
