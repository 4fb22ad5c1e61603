// The helix: a flex that climbs around a vertical axis for whole turns and
// a rest angle at a constant radius; and the same object laid as a single
// flexible arc. Both draw through their curved rail line.
#pragma once
#include <cstdint>
#include <string>

#include "flex/FlexBase.h"

namespace tk3d {

class TWendel : public TFlexBase {
public:
    int32_t fTurns = 0;
    double fRadius = 0;
    double fProjectedRadius = 0;
    double fRestAngle = 0;
    double fHeight = 0;

    void Load(TCLStream& stream) override;
    // The whole circle of the first line when the helix turns more than
    // half a turn, else the track piece's bounds.
    TRect GetMyRect(bool withLabels) override;
    bool IsWendel() const override { return true; }
    uint8_t ObjectKind() const override { return okHelix; }
    double GetLength() const override { return TotalAngle() * fRadius; }
    double LeftEdgeLength() const override { return (fRadius - PieceGauge() / 2) * TotalAngle(); }
    double RightEdgeLength() const override { return (fRadius + PieceGauge() / 2) * TotalAngle(); }
    std::string GetParamText() const override;

    double TotalAngle() const { return fTurns * 2 * kPi + fRestAngle; }
    // Height gained over one full turn; 0 when the length is none.
    double RisePerTurn() const;

protected:
    // " mm", or a blank and the inch sign.
    static std::string UnitText();
};

class TFlexBogen : public TWendel {
public:
    bool IsWendel() const override { return false; }
    bool SteigungEditable() const override { return true; }
    bool CanCut() const override { return true; }
    std::string GetParamText() const override;
};

}  // namespace tk3d
