/*
 * Maps between model scales, track gauges and scale text. One fixed table of named scales serves
 * every function: ScaleForGauge and ParseScale look a ratio up in it, and ScaleName looks a name
 * up by ratio. LayoutGauge counts the gauges on the track pieces and their lines, and a caller can
 * pass the winner to ScaleForGauge. No state is kept between calls.
 */
#include "walk/ModelScale.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <strings.h>

#include "layoutfile/RailList.h"
#include "tracks/RailLines.h"
#include "tracks/Schiene.h"

namespace tk3d {

namespace {

constexpr TNamedScale kScales[] = {
    {"Z", 220, 6.5}, {"N", 160, 9}, {"TT", 120, 12}, {"H0", 87, 16.5},
    {"S", 64, 22.5}, {"O", 45, 32}, {"G", 22.5, 45},
};

// The tolerance is relative: for H0's 16.5 mm, any gauge from 16.005 to 16.995 matches.
constexpr double kGaugeTolerance = 0.03;
constexpr double kMinRatio = 1, kMaxRatio = 1000;

// Gauges that are not finite, are 1 mm or less, or are 10 m or more cast no vote.
bool Told(double gauge) { return std::isfinite(gauge) && gauge > 1 && gauge < 1e4; }

}  // namespace

std::span<const TNamedScale> NamedScales() { return kScales; }

std::optional<double> ScaleForGauge(double gauge) {
    for (const TNamedScale& s : kScales)
        if (std::abs(gauge - s.Gauge) <= kGaugeTolerance * s.Gauge) return s.Ratio;
    return std::nullopt;
}

std::optional<double> LayoutGauge(const TRailList& document) {
    // Tenths of a millimetre, so that 16.5 and 16.50001 count as one.
    std::map<int64_t, int64_t> votes;
    auto vote = [&](double gauge) {
        if (Told(gauge)) ++votes[std::llround(gauge * 10)];
    };
    for (int i = 0; i < document.Count(); ++i) {
        const auto* piece = dynamic_cast<const TSchiene*>(document.Items(i));
        if (!piece) continue;
        vote(piece->fGauge);
        for (int k = 0; k < piece->Lines.Count(); ++k)
            if (const auto* line = dynamic_cast<const TGeradeSchienenLinie*>(piece->Lines.Items(k)))
                vote(line->fLineGauge);
    }
    std::optional<double> best;
    int64_t most = 0;
    // The map runs in ascending order and only a strictly larger count replaces the best, so a tie
    // goes to the smaller gauge; with no votes the result is empty.
    for (const auto& [tenths, n] : votes)
        if (n > most) {
            most = n;
            best = double(tenths) / 10;
        }
    return best;
}

std::string ScaleName(double ratio) {
    for (const TNamedScale& s : kScales)
        if (s.Ratio == ratio) return s.Name;
    char text[32];
    std::snprintf(text, sizeof text, "1:%g", ratio);
    return text;
}

std::optional<double> ParseScale(std::string_view text) {
    for (const TNamedScale& s : kScales)
        if (text.size() == std::char_traits<char>::length(s.Name) &&
            strncasecmp(text.data(), s.Name, text.size()) == 0)
            return s.Ratio;
    if (text.starts_with("1:")) text.remove_prefix(2);
    // strtod, not from_chars: the browser build's library has no float parsing.
    const std::string digits(text);
    // Requiring a leading digit rejects signs, spaces and a leading point, which strtod would
    // otherwise accept.
    if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits[0])))) return std::nullopt;
    char* end = nullptr;
    const double ratio = std::strtod(digits.c_str(), &end);
    if (end != digits.c_str() + digits.size() || !(ratio >= kMinRatio && ratio <= kMaxRatio)) return std::nullopt;
    return ratio;
}

}  // namespace tk3d
