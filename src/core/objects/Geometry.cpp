/*
 * Holds the shared number formatting, unit conversion and plane geometry. Formatting uses one
 * process-wide TNumberFormat, which is taken from the C locale on first use and can be replaced by
 * SetNumberFormat. The format functions print with snprintf and then swap in its separators. The
 * length functions choose their units from the global inch and baseboard settings. The angle
 * functions bring values into range with subtraction loops and switch to fmod for large inputs.
 * Rotations go through a polar form of the point about the centre.
 */
#include "objects/Geometry.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "layoutfile/GlobalState.h"

namespace tk3d {

namespace {

constexpr double kTwoPi = 2 * kPi;
// Beyond this many turns the subtraction loops of the angle functions would
// run long (or forever for infinities); fmod gives the same class of result.
constexpr double kLoopLimit = 64 * kTwoPi;

// A function-local static built on first use; every reader and setter shares this one instance.
TNumberFormat& CurrentNumberFormat() {
    static TNumberFormat format = TNumberFormat::FromCLocale();
    return format;
}

std::string ReplaceDecimalPoint(std::string s) {
    const size_t dot = s.find('.');
    // Only the first '.' is replaced, and %f prints at most one.
    if (dot != std::string::npos) s.replace(dot, 1, NumberFormat().DecimalSeparator);
    return s;
}

}  // namespace

int32_t TruncToInt(double x) { return SaturatingRound<int32_t>(x, [](double v) { return std::trunc(v); }); }

TNumberFormat TNumberFormat::FromCLocale() {
    TNumberFormat f;
    if (const lconv* lc = std::localeconv()) {
        f.ThousandSeparator = lc->thousands_sep ? lc->thousands_sep : "";
        // An empty or null decimal point falls back to '.'; a null thousands separator or currency
        // symbol becomes empty.
        f.DecimalSeparator = lc->decimal_point && *lc->decimal_point ? lc->decimal_point : ".";
        f.CurrencyString = lc->currency_symbol ? lc->currency_symbol : "";
    }
    return f;
}

const TNumberFormat& NumberFormat() { return CurrentNumberFormat(); }
void SetNumberFormat(const TNumberFormat& format) { CurrentNumberFormat() = format; }
void ResetNumberFormat() { CurrentNumberFormat() = TNumberFormat::FromCLocale(); }

std::string FormatFixed(double x, int decimals) {
    // %f of the largest double prints 309 digits before the point, so 400 leaves room for a sign
    // and some decimals; snprintf cuts off longer output.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    return ReplaceDecimalPoint(buf);
}

std::string FormatNumber(double x, int decimals) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    std::string whole = buf, fraction;
    if (const size_t dot = whole.find('.'); dot != std::string::npos) {
        fraction = NumberFormat().DecimalSeparator + whole.substr(dot + 1);
        whole.resize(dot);
    }
    // A leading minus is skipped, so no separator ever follows it.
    const size_t digitsStart = (!whole.empty() && whole[0] == '-') ? 1 : 0;
    const std::string& sep = NumberFormat().ThousandSeparator;
    // "inf" and "nan" stay as they are.
    if (!sep.empty() && whole.find_first_not_of("0123456789", digitsStart) == std::string::npos) {
        // Inserts from the right every three digits: "-1234567" gets a separator at 5 and then at
        // 2, giving -1,234,567 with ','; "123" gets none.
        for (size_t i = whole.size(); i > digitsStart + 3;) {
            i -= 3;
            whole.insert(i, sep);
        }
    }
    return whole + fraction;
}

double ToInchTenths(double x) { return GlobalSettings.InchUnits() ? x / 2.54 : x; }
double ToInches(double x) { return GlobalSettings.InchUnits() ? x / 25.4 : x; }
std::string LengthUnitSuffix() { return GlobalSettings.InchUnits() ? "\"" : "mm"; }

std::string FormatLength(double x) {
    const bool inch = GlobalSettings.InchUnits();
    // Inch mode shows inches with one decimal and metric shows whole millimetres: 254 mm gives 100
    // tenths, shown as 10.0.
    const std::string s = inch ? FormatFixed(ToInchTenths(x) / 10, 1) : FormatFixed(ToInchTenths(x), 0);
    // Small negative lengths that round to zero print as "-0" or "-0.0" and are shown as 0.
    if (s == "-0" || s == "-0" + NumberFormat().DecimalSeparator + "0") return "0";
    return s;
}

bool IsLargeLayout() {
    const int64_t board = std::max<int64_t>(GlobalSettings.BoardWidth(), GlobalSettings.BoardDepth());
    return board >= (GlobalSettings.InchUnits() ? 10161 : 10001);
}

std::string FormatFeetInches(double inches, int decimals) {
    // floor keeps the rest non-negative for negative inches too. For 143.97 in: feet 11, rest
    // 11.97, shown as "12.0", so the result is 12'0.0".
    double feet = std::floor(inches / 12);
    double rest = inches - feet * 12;
    // Carry only when the rest as displayed reaches a whole foot, so that
    // 11.7 in stays 11.7 in and no negative rest is ever shown.
    char shown[400];
    std::snprintf(shown, sizeof shown, "%.*f", decimals, rest);
    if (std::strtod(shown, nullptr) >= 12) {
        feet += 1;
        // The clamp stops a rest just under 12 from showing as a negative zero.
        rest = std::max(0.0, rest - 12);
    }
    return FormatNumber(feet, 0) + "'" + FormatFixed(rest, decimals) + "\"";
}

std::string FormatDimension(double x) {
    const bool inch = GlobalSettings.InchUnits();
    const bool large = IsLargeLayout();
    if (inch) {
        const double inches = x / 25.4;
        if (!large) return FormatNumber(inches, 1) + "\"";
        return FormatFeetInches(inches, 1);
    }
    if (!large) return FormatNumber(x, 0) + " mm";
    // Large metric layouts show metres with three decimals, then trailing zeros and a bare
    // separator are trimmed: 1500 mm gives 1.500 and then 1.5 m, and 2000 mm gives 2 m.
    std::string s = FormatNumber(x / 1000, 3);
    while (!s.empty() && s.back() == '0') s.pop_back();
    const std::string& dec = NumberFormat().DecimalSeparator;
    if (!dec.empty() && s.size() >= dec.size() && s.compare(s.size() - dec.size(), dec.size(), dec) == 0)
        s.resize(s.size() - dec.size());
    return s + " m";
}

TColorRef SwapBlackWhite(TColorRef colour) {
    // Only the low 24 bits are compared, and a swapped colour drops the high byte: 0x01000000
    // gives 0xFFFFFF.
    if ((colour & 0xFFFFFF) == 0) return 0xFFFFFF;
    if ((colour & 0xFFFFFF) == 0xFFFFFF) return 0;
    return colour;
}

double NormalizeAngle(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    // fmod keeps the sign of x, so a negative remainder has 2pi added. On the loop path exactly
    // 2pi stays, because it subtracts only above 2pi.
    if (std::fabs(x) > kLoopLimit) {
        x = std::fmod(x, kTwoPi);
        if (x < 0) x += kTwoPi;
        return x;
    }
    while (x > kTwoPi) x -= kTwoPi;
    while (x < 0) x += kTwoPi;
    return x;
}

void AddAngleSigned(double& a, double delta) {
    a += delta;
    if (!std::isfinite(a)) {
        a = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    // After fmod, a lies in (-2pi, 2pi). The loops bring it into [0, 2pi), and values above pi
    // then move down: 3pi/2 becomes -pi/2.
    if (std::fabs(a) > kLoopLimit) a = std::fmod(a, kTwoPi);
    while (a >= kTwoPi) a -= kTwoPi;
    while (a < 0) a += kTwoPi;
    if (a > kPi) a -= kTwoPi;
}

bool SameAngle(double a, double b) {
    // A floating-point fault (NaN or infinite input) counts as equal.
    if (!std::isfinite(a) || !std::isfinite(b)) return true;
    // The difference of the two normalised angles is folded into (-pi, pi]. For a = 0 and b = 2pi,
    // d starts at 2pi and the fold brings it to 0, so they count as the same.
    double d = SnapZero(NormalizeAngle(b));
    AddAngleSigned(d, -SnapZero(NormalizeAngle(a)));
    d = SnapZero(d);
    if (std::fabs(d) < 1e-5) return true;
    d = SnapZero(d > 0 ? d - kTwoPi : d + kTwoPi);
    return std::fabs(d) < 1e-5;
}

// Slopes are per thousand: 10 gives atan(0.01), about 0.01 rad.
double SlopeToAngle(double s) { return s != 0 ? std::atan(s / 1000) : 0; }
double AngleToSlope(double a) { return std::tan(a) * 1000; }

double SnapZero(double x) { return (x > -1e-12 && x < 1e-12) ? 0 : x; }
TExtPoint SnapPoint(const TExtPoint& p) { return {SnapZero(p.X), SnapZero(p.Y)}; }

double DirectionAngle(const TExtPoint& a, const TExtPoint& b) {
    double dx = SnapZero(b.X - a.X);
    double dy = SnapZero(b.Y - a.Y);
    // NaN components count as zero difference.
    if (std::isnan(dx)) dx = 0;
    if (std::isnan(dy)) dy = 0;
    // Nearly vertical directions give pi/2 or 3pi/2, which lie outside atan2's range; two equal
    // points give 3pi/2.
    if (std::fabs(dx) < 1e-7) return dy > 0 ? kPi / 2 : 3 * kPi / 2;
    return SnapZero(std::atan2(dy, dx));
}

double PointDistance(const TExtPoint& a, const TExtPoint& b) {
    const TExtPoint p = SnapPoint(a), q = SnapPoint(b);
    return SnapZero(std::hypot(q.Y - p.Y, q.X - p.X));
}

double PointDistance(const TPoint& a, const TPoint& b) {
    // The differences are taken in int64, so extreme int32 coordinates cannot overflow.
    const double dx = double(int64_t(b.X) - a.X), dy = double(int64_t(b.Y) - a.Y);
    return std::sqrt(dx * dx + dy * dy);
}

TPolarForm PolarForm(double dx, double dy) {
    // The radius is signed. For dx = -1 and dy = 0, polar is atan(-0) and the sine is too small,
    // so the radius is -1/cos = -1, and RotatedPolar puts angle 0 back at centre.X - 1. When |dx|
    // < 0.01, polar is pi/2 and the radius is dy.
    const double polar = std::fabs(dx) < 0.01 ? kPi / 2 : std::atan(dy / dx);
    const double s = std::sin(polar);
    return {polar, std::fabs(s) >= 0.01 ? dy / s : dx / std::cos(polar)};
}

TExtPoint RotatedPolar(const TExtPoint& centre, const TPolarForm& form, double angle) {
    return {centre.X + form.Radius * std::cos(angle + form.Polar),
            centre.Y + form.Radius * std::sin(angle + form.Polar)};
}

void RotatePoint(double& x, double& y, const TExtPoint& centre, double angle) {
    const TExtPoint p = RotatedPolar(centre, PolarForm(x - centre.X, y - centre.Y), angle);
    x = p.X;
    y = p.Y;
}

void RotatePoint(double& x, double& y, const TPoint& centre, double angle) {
    RotatePoint(x, y, TExtPoint{double(centre.X), double(centre.Y)}, angle);
}

void RotatePoint(TExtPoint& p, const TExtPoint& centre, double angle) {
    RotatePoint(p.X, p.Y, centre, angle);
}

void RotatePoint(int32_t& x, int32_t& y, const TPoint& centre, double angle) {
    double fx = x, fy = y;
    RotatePoint(fx, fy, centre, angle);
    x = RoundToInt(fx);
    y = RoundToInt(fy);
}

void RotateRectBounds(TRect& rect, const TPoint& centre, double angle) {
    const double xs[4] = {double(rect.Left), double(rect.Left), double(rect.Right), double(rect.Right)};
    const double ys[4] = {double(rect.Top), double(rect.Bottom), double(rect.Top), double(rect.Bottom)};
    // Starts inverted so that the first corner sets every side; Top takes the maximum because Top
    // >= Bottom.
    TRect out{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        RotatePoint(x, y, centre, angle);
        const int32_t ix = RoundToInt(x), iy = RoundToInt(y);
        out.Left = std::min(out.Left, ix);
        out.Right = std::max(out.Right, ix);
        out.Top = std::max(out.Top, iy);
        out.Bottom = std::min(out.Bottom, iy);
    }
    rect = out;
}

bool PointNearSegment(const TExtPoint& p, const TExtPoint& a, const TExtPoint& b, double width) {
    const double h = width / 2;
    // The box is widened by half the width on each side, while the distance test at the end allows
    // the full width.
    if (p.X < std::min(a.X, b.X) - h || p.X > std::max(a.X, b.X) + h) return false;
    if (p.Y < std::min(a.Y, b.Y) - h || p.Y > std::max(a.Y, b.Y) + h) return false;
    const double along = DirectionAngle(a, b);
    const double dist = PointDistance(a, p);
    // The projection of ap onto the segment's direction is |ap| times the cosine of the angle
    // between them; foot is that point on the line through a and b.
    const double projected = dist * std::cos(DirectionAngle(a, p) - along);
    const TExtPoint foot{a.X + projected * std::cos(along), a.Y + projected * std::sin(along)};
    return PointDistance(p, foot) <= width;
}

bool PointNearSegment(const TPoint& p, const TPoint& a, const TPoint& b, double width) {
    auto ext = [](const TPoint& q) { return TExtPoint{double(q.X), double(q.Y)}; };
    return PointNearSegment(ext(p), ext(a), ext(b), width);
}

}  // namespace tk3d
