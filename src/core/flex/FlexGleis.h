// The flex track bent by four control points: a cubic Bezier curve whose
// centre line is rebuilt by adaptive subdivision when it is read.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "flex/FixedFlex.h"

namespace tk3d {

class TFlexGleis : public TRadiusFlex {
public:
    static constexpr uint16_t kVersionCurrentForm = 2587;
    static constexpr uint16_t kVersionRebuilt = 2596;
    static constexpr uint16_t kVersionUnrolled = 430;
    static constexpr int kDepthLimit = 7;
    // Densification: no segment longer than this, and bounds on what a
    // far-off or huge curve may generate.
    static constexpr double kMaxSegment = 4;
    static constexpr int kMaxHalvings = 48;

    int16_t fMaxIt = 0;
    std::array<TExtPoint, 4> fControlPoints{};

    void Load(TCLStream& stream) override;
    uint8_t ObjectKind() const override { return okFlexGleis; }

    // Rebuilds the centre line from the control points; control points
    // that are no numbers leave it empty.
    void BuildCurve();

protected:
    void BuildCentreLine() override;

private:
    void LoadOldForm(TCLStream& stream);
    void ReadControlPoints(TCLStream& stream);
    void NormalizeConnections();
    void UnrollForSlope();
};

// The centre line of the cubic Bezier curve through four control points:
// subdivision to depth 7 at most, near-duplicates removed, every segment
// but the last halved until it is at most 4 mm long.
std::vector<TExtPoint> BezierPolyline(const std::array<TExtPoint, 4>& controls);
// Its first step: the start, the five inner points of every leaf piece of
// the subdivision, and the end.
std::vector<TExtPoint> BezierSubdivision(const std::array<TExtPoint, 4>& controls);

}  // namespace tk3d
