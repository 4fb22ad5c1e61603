// The model scale a layout is built in and what follows from it for a
// person standing in it: eye height and walking speed at scale.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tk3d {

class TRailList;

// A named scale and the gauge of its standard track, millimetres.
struct TNamedScale {
    const char* Name;
    double Ratio;  // 1:Ratio
    double Gauge;
};

// Z, N, TT, H0, S, O, G, smallest first.
std::span<const TNamedScale> NamedScales();

// The scale whose standard gauge lies within 3 % of the gauge, if any.
std::optional<double> ScaleForGauge(double gauge);

// The gauge the layout's track tells, where it tells one: the most common
// gauge set on a track piece or a rail line (ties: the smaller gauge).
// Track without a gauge of its own tells none.
std::optional<double> LayoutGauge(const TRailList& document);

// "H0" for a named scale's ratio, else "1:N".
std::string ScaleName(double ratio);
// "H0" (any case), "1:87" or "87": the ratio, 1 to 1000; nothing else.
std::optional<double> ParseScale(std::string_view text);

// A person's eye 1.65 m above the ground, at scale, in millimetres.
inline constexpr double kEyeHeightMm = 1650;
inline double EyeHeight(double ratio) { return kEyeHeightMm / ratio; }

// A speed in km/h at scale as the model's millimetres per second, and back.
inline double ModelMmPerSecond(double scaleKmh, double ratio) { return scaleKmh * 1e6 / 3600 / ratio; }
inline double ScaleKmh(double modelMmPerSecond, double ratio) { return modelMmPerSecond * ratio * 3600 / 1e6; }

}  // namespace tk3d
