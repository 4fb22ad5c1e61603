// Transition curves: the curve y = k * x^n that leads from a straight into
// a curve of radius R, ending with the tangent angle alpha.
#pragma once
#include <cstdint>

#include "flex/FixedFlex.h"

namespace tk3d {

// e-th power of b. Raises "Ungültige Gleitkommaoperation" for 0^0 and for
// a negative base with a fractional exponent.
double Power(double exponent, double base);

// The abstract transition curve.
class TUebog : public TRadiusFlex {
public:
    static constexpr uint8_t kInvalid = 255;

    uint8_t fInvalid = 0;
    uint8_t fMirrored = 0;

    virtual void ComputeCurve() = 0;
};

// The transition curve after the prototype railway.
class TVorbildUeBog : public TUebog {
public:
    static constexpr uint16_t kVersionCurrentForm = 2588;
    static constexpr uint16_t kVersionStoredPoints = 2584;
    static constexpr uint16_t kVersionCubicFlag = 2582;
    static constexpr uint16_t kVersionPolyline = 2576;
    static constexpr uint16_t kVersionCaches = 2570;

    double fExponent = 0;
    double fEndAngle = 0;
    double fAuxValue = 0;
    double fRadius = 0;
    uint8_t fCubicFormula = 0;

    void Load(TCLStream& stream) override;
    std::string GetParamText() const override;
    // Moves point 1 to the curve's end (or makes both points); the curve is
    // sampled when its centre line is first used. Raises what Power raises
    // for parameters that give no end point; an end beyond the 32-bit range
    // marks the curve invalid, and an invalid curve has no points.
    void ComputeCurve() override;

    // The curve constant k and the end point (L, h) of the parameters.
    double CurveConstant() const;
    TExtPoint EndPoint() const;

protected:
    void BuildCentreLine() override;

private:
    void LoadOldForm(TCLStream& stream);
    void ReadOldCaches(TCLStream& stream);
    // Samples the curve and lays it where the stored points began, in the
    // direction they left point 0.
    void Resample();
    static bool BeyondRange(const TExtPoint& end);
    // One sample per millimetre of X up to the end abscissa (raises what
    // Power raises).
    std::vector<TExtPoint> SampledCurve(const TExtPoint& end) const;

    // The line is sampled in the curve's own frame (computed from the
    // parameters), not laid along stored points that did not match.
    bool fSampleInPlace = false;
};

}  // namespace tk3d
