/*
 * Computes and loads transition curves of the form y = k·x^n. CurveConstant derives k from radius,
 * exponent and end angle. EndPoint solves the slope equation n·k·x^(n-1) = tan(angle) for the end
 * abscissa L, and SampledCurve evaluates the curve along X. Load reads the current or the old
 * layout, then BuildCentreLine either samples in the curve's own frame (when fSampleInPlace is
 * set) or lets Resample lay the samples along connection point 0. Float failures raise
 * EFloatError, which callers catch as ETk3dError.
 */
#include "flex/Uebog.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "layoutfile/Errors.h"
#include "layoutfile/Stream.h"

namespace tk3d {

namespace {

// Raised by Divide, Finite and Power in place of infinities or NaN, so one error type covers every
// failing parameter set.
class EFloatError : public ETk3dError {
public:
    EFloatError() : ETk3dError("Ungültige Gleitkommaoperation") {}
};

// Division that fails where the floating-point unit would trap.
double Divide(double a, double b) {
    if (b == 0) throw EFloatError();
    return a / b;
}

double Finite(double x) {
    if (!std::isfinite(x)) throw EFloatError();
    return x;
}

// The curve in its own frame: constant, end abscissa and ordinate.
struct TCurveShape {
    double k = 0;
    double L = 0;
    double h = 0;
};

}  // namespace

// Computes base^exponent as exp(exponent·log|base|). A negative base needs a whole exponent, and
// an odd one flips the sign: Power(3, -2) takes exp(3·log 2) = 8, and 3 mod 2 = 1 makes it -8. A
// zero base gives 0 for any nonzero, non-NaN exponent.
double Power(double exponent, double base) {
    if (base == 0 && exponent == 0) throw EFloatError();
    if (base > 0) return std::exp(exponent * std::log(base));
    if (base < 0) {
        if (exponent != std::trunc(exponent)) throw EFloatError();
        const double r = std::exp(exponent * std::log(-base));
        return std::fmod(std::fabs(std::nearbyint(exponent)), 2) == 1 ? -r : r;
    }
    if (std::isnan(base) || std::isnan(exponent)) throw EFloatError();
    return 0;
}

// The cubic formula gives k = 1/(12·r²·tan alpha); otherwise k = 1/(6r·(6r·tan alpha/n)^(n-2)).
// Example: r = 1000 and tan alpha = 0.1 give k = 1/1,200,000 in the cubic form.
double TVorbildUeBog::CurveConstant() const {
    const double n = fExponent, r = fRadius;
    const double t = Finite(std::sin(fEndAngle) / std::cos(fEndAngle));
    // A division by zero inside the formula gives k = 0.
    if (fCubicFormula == 1) {
        const double d = t * 12 * r * r;
        return d == 0 ? 0 : 1 / d;
    }
    const double d = r * 6 * Power(n - 2, Divide(6 * r * t, n));
    return d == 0 ? 0 : 1 / d;
}

// L = (tan alpha/(n·k))^(1/(n-1)) and h = k·L^n. Continuing the cubic example with n = 3: L =
// (0.1·1,200,000/3)^(1/2) = 200, and h = 200³/1,200,000 ≈ 6.67. Mirroring negates h.
TExtPoint TVorbildUeBog::EndPoint() const {
    const double n = fExponent;
    const double k = CurveConstant();
    const double t = std::sin(fEndAngle) / std::cos(fEndAngle);
    const double L = Finite(Power(Divide(1, n - 1), Divide(t, n * k)));
    double h = Finite(Power(n, L) * k);
    if (fMirrored) h = -h;
    return {L, h};
}

void TVorbildUeBog::Load(TCLStream& stream) {
    // From 2584 on, the fields follow the base data; the mirror flag comes first from 2588 on and
    // last before that.
    const uint16_t v = PeekVersion(stream);
    if (v < kVersionStoredPoints) {
        LoadOldForm(stream);
        return;
    }
    TUebog::Load(stream);
    if (v >= kVersionCurrentForm) {
        fMirrored = stream.ReadByte();
        fEndAngle = stream.ReadExtended();
        fRadius = stream.ReadExtended();
        fAuxValue = stream.ReadExtended();
    } else {
        fEndAngle = stream.ReadExtended();
        fRadius = stream.ReadExtended();
        fAuxValue = stream.ReadExtended();
        fMirrored = stream.ReadByte();
    }
    fExponent = stream.ReadExtended();
    fCubicFormula = stream.ReadByte();
    // A sampled line that does not match its own count (a block longer than
    // its 16-bit byte count, say) is sampled again from the parameters.
    if (!PointBlockComplete()) DeferCentreLine();
}

// In the older layout, files from 2570 on carry cached lines and files from 2582 on a formula
// flag; without the flag the cubic formula is assumed.
void TVorbildUeBog::LoadOldForm(TCLStream& stream) {
    TUebog::Load(stream);
    fEndAngle = stream.ReadExtended();
    fRadius = stream.ReadExtended();
    fAuxValue = stream.ReadExtended();
    fMirrored = stream.ReadByte();
    fExponent = stream.ReadExtended();
    fExtra = stream.ReadExtended();
    fCubicFormula = 1;
    if (Version >= kVersionCaches) {
        ReadOldCaches(stream);
        if (Version >= kVersionCubicFlag) fCubicFormula = stream.ReadByte();
    } else {
        // One bad old curve must not refuse the whole file: parameters that
        // give no curve leave it undrawn.
        try {
            ComputeCurve();
        } catch (const ETk3dError&) {
            fInvalid = kInvalid;
        }
    }
    fInvalid = 0;
}

void TVorbildUeBog::ReadOldCaches(TCLStream& stream) {
    // 16-bit files store counts and coordinates as small integers, so a point takes 4 bytes
    // instead of 8, and a block's stored size is doubled to give bytes.
    const bool wide = stream.Is32BitFile;
    const int32_t count = wide ? stream.ReadInteger() : stream.ReadSmallInt();
    if (count < 0) throw EReadError();
    const int64_t itemSize = wide ? 8 : 4;
    auto blockSize = [&] { return int64_t(stream.ReadWord()) * (wide ? 1 : 2); };
    // The centre-line cache: integer points, the line itself before 2576.
    const int64_t lineBytes = blockSize();
    if (lineBytes > stream.Remaining()) throw EReadError();
    // Only as many points as both the count and the block allow are read, and the rest of the
    // block is skipped. Example: a 16-bit file with count 10 and block word 15 gives 30 bytes,
    // min(10, 7) = 7 points and a 2-byte skip.
    const int64_t cached = std::min<int64_t>(count, lineBytes / itemSize);
    std::vector<TExtPoint> cachePoints;
    cachePoints.reserve(size_t(cached));
    for (int64_t i = 0; i < cached; ++i) {
        const double x = wide ? stream.ReadInteger() : stream.ReadSmallInt();
        const double y = wide ? stream.ReadInteger() : stream.ReadSmallInt();
        cachePoints.push_back({x, y});
    }
    stream.Skip(lineBytes - cached * itemSize);
    stream.Skip(blockSize());
    // Before 2576 the integer cache is the centre line itself; later files follow it with a point
    // block of count points.
    if (Version < kVersionPolyline) {
        fPoints = std::move(cachePoints);
        return;
    }
    ReadPointBlock(stream, count);
}

std::string TVorbildUeBog::GetParamText() const {
    const std::string unit = LengthUnitSuffix();
    return "Radius: " + FormatFixed(ToInches(fRadius), 1) + " " + unit +
           " (kleinster Radius: " + FormatFixed(ToInches(SmallestRadius()), 6) + " " + unit + ")\rWinkel: " +
           FormatFixed(RadToDeg(fEndAngle), 1) + "°\rBogen: " + FormatFixed(fExponent * 10, 3);
}

// A NaN coordinate compares false here and so is not counted as beyond range.
bool TVorbildUeBog::BeyondRange(const TExtPoint& end) {
    return end.X >= 2147483647 || std::fabs(end.Y) > 2147483647;
}

std::vector<TExtPoint> TVorbildUeBog::SampledCurve(const TExtPoint& end) const {
    const double k = CurveConstant();
    // One sample per millimetre of X; a curve too long for that is sampled
    // more coarsely instead.
    const double last = std::nearbyint(end.X);
    if (!(last >= 0)) return {};
    // Example: an end at x = 200.4 rounds to 200 and gives 201 samples one unit apart. Above the
    // point limit the step grows to last/(samples-1). The negated test above also rejects a NaN
    // abscissa.
    const double samples = std::min(last + 1, double(kMaxLinePoints));
    const double step = samples > 1 ? last / (samples - 1) : 1;
    std::vector<TExtPoint> points;
    points.reserve(size_t(samples));
    for (double i = 0; i < samples; ++i) {
        const double x = i * step;
        const double y = k * Power(fExponent, x);
        points.push_back({x, fMirrored ? -y : y});
    }
    return points;
}

void TVorbildUeBog::ComputeCurve() {
    fPoints.clear();
    const TExtPoint end = EndPoint();
    fInvalid = BeyondRange(end) ? kInvalid : 0;
    // With two or more connections only point 1 moves. With none, a start at the origin facing 180
    // degrees and an end facing the end angle (2π minus it when mirrored) are made. A single
    // connection is left as it is.
    if (ConnectionCount() >= 2) {
        Point(1).fPosition = end;
    } else if (ConnectionCount() == 0) {
        for (const auto& [at, direction] :
             {std::pair{TExtPoint{0, 0}, DegToRad(180)},
              std::pair{end, fMirrored ? 2 * kPi - fEndAngle : fEndAngle}}) {
            auto p = std::make_unique<TAnschlussPunkt>();
            p->fVersion = TAnschlussPunkt::kCurrentVersion;
            p->fPosition = at;
            p->fDirection = direction;
            p->fOwner = this;
            p->fAttrValueA = TAnschlussPunkt::kDefaultValueA;
            p->fAttrValueB = TAnschlussPunkt::kDefaultValueB;
            fConnections.ADD(std::move(p));
        }
    }
    fSampleInPlace = true;
    DeferCentreLine();
}

void TVorbildUeBog::BuildCentreLine() {
    if (fSampleInPlace) {
        fPoints.clear();
        try {
            // An end beyond the 32-bit range is never sampled.
            const TExtPoint end = EndPoint();
            if (!BeyondRange(end)) fPoints = SampledCurve(end);
        } catch (const ETk3dError&) {
            fPoints.clear();
        }
        return;
    }
    Resample();
}

void TVorbildUeBog::Resample() {
    // Sampled without touching the connection points: a curve turned in the
    // planner keeps where and how it starts.
    try {
        const TExtPoint end = EndPoint();
        fInvalid = BeyondRange(end) ? kInvalid : 0;
        if (fInvalid) {
            fPoints.clear();
            return;
        }
        fPoints = SampledCurve(end);
    } catch (const ETk3dError&) {
        // Parameters that give no curve keep the points that were read.
        return;
    }
    // Point 0 faces back along the curve, so its direction minus π is the turn to apply; a start
    // made by ComputeCurve faces π and gives no turn. Without connections, or with a non-finite
    // origin or angle, the samples stay in the curve's own frame.
    TExtPoint origin{0, 0};
    double angle = 0;
    if (ConnectionCount() > 0) {
        origin = Point(0).fPosition;
        angle = Point(0).fDirection - kPi;
    }
    if (!std::isfinite(origin.X) || !std::isfinite(origin.Y) || !std::isfinite(angle)) return;
    for (TExtPoint& p : fPoints) {
        RotatePoint(p, TExtPoint{0, 0}, angle);
        p = {p.X + origin.X, p.Y + origin.Y};
    }
}

}  // namespace tk3d
