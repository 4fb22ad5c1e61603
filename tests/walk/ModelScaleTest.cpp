// The scale a layout's track tells, and how scales are named and parsed.
#include <gtest/gtest.h>

#include "TrackLayout.h"
#include "WriteSettings.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "walk/ModelScale.h"

namespace tk3d {
namespace {

TEST(ModelScale, GaugesGiveTheirScales) {
    struct TCase {
        double Gauge;
        std::optional<double> Ratio;
    };
    // Near-standard gauges such as 16.4 and 45.2 still give their scales. An unknown gauge (20),
    // zero or a negative gauge gives none.
    const TCase cases[] = {
        {6.5, 220}, {9, 160},  {12, 120},    {16.5, 87}, {16.4, 87}, {22.5, 64}, {32, 45},
        {45, 22.5}, {45.2, 22.5}, {20, std::nullopt}, {0, std::nullopt}, {-16.5, std::nullopt},
    };
    for (const TCase& c : cases) EXPECT_EQ(ScaleForGauge(c.Gauge), c.Ratio) << c.Gauge;
    EXPECT_NEAR(EyeHeight(87), 18.97, 0.01);
    // 87 km/h at 1:87 is a metre of the model in 3.6 s.
    EXPECT_NEAR(ModelMmPerSecond(87, 87), 1000 / 3.6, 1e-9);
    // Converting 5 km/h at 1:160 to model mm/s and back returns 5.
    EXPECT_NEAR(ScaleKmh(ModelMmPerSecond(5, 160), 160), 5, 1e-9);
}

TEST(ModelScale, NamesAndParsesScales) {
    struct TCase {
        const char* Text;
        std::optional<double> Ratio;
    };
    // Scale names match regardless of case ("h0"), but "HO" is not a name. A bare number is a
    // ratio. 1:0, 1:1001, "nan", negative values and trailing text give none.
    const TCase cases[] = {
        {"H0", 87},  {"h0", 87},   {"TT", 120}, {"G", 22.5},        {"1:87", 87},         {"1:43.5", 43.5},
        {"100", 100}, {"1:0", std::nullopt}, {"1:1001", std::nullopt}, {"HO", std::nullopt}, {"", std::nullopt},
        {"1:", std::nullopt}, {"87x", std::nullopt}, {"-87", std::nullopt}, {"nan", std::nullopt},
    };
    for (const TCase& c : cases) EXPECT_EQ(ParseScale(c.Text), c.Ratio) << c.Text;
    EXPECT_EQ(ScaleName(87), "H0");
    EXPECT_EQ(ScaleName(100), "1:100");
    // A ratio with no name is written as 1:N, without trailing zeros.
    EXPECT_EQ(ScaleName(43.5), "1:43.5");
}

// The tracks are written to an in-memory layout and loaded through the same loader as files; the
// file name is only a label.
std::unique_ptr<TRailList> TracksOf(const std::vector<tk3dw::WTrack>& tracks) {
    tk3dw::WDocument d;
    for (const tk3dw::WTrack& t : tracks) d.objects.push_back(tk3dw::TrackWriter(t));
    return LoadLayoutFromMemory(tk3dw::LayoutFile(d), "gauges.tkl");
}

TEST(ModelScale, TheLayoutTellsTheGaugeMostOfItsTrackSets) {
    tk3dw::WTrackStyle n, h0, unset;
    n.gauge = 9;
    h0.gauge = 16.5;
    const tk3dw::WTrack a = tk3dw::StraightTrack(100, {}, n), b = tk3dw::StraightTrack(100, {.y = 100}, h0);
    const tk3dw::WTrack plain = tk3dw::StraightTrack(100, {.y = 200}, unset);
    // A rail line's own gauge counts as the piece's does.
    tk3dw::WTrack lineGauge = plain;
    lineGauge.rails[0].gauge = 16.5;
    // The N piece counts 9 once, while the H0 piece and the line's own gauge count 16.5 twice, so
    // 16.5 wins. `plain` counts for neither.
    EXPECT_EQ(LayoutGauge(*TracksOf({a, b, lineGauge, plain})), 16.5);
    // Two N pieces against one H0 piece give 9.
    EXPECT_EQ(LayoutGauge(*TracksOf({a, a, b, plain})), 9);
    // Track of the standard width without a gauge tells none.
    EXPECT_EQ(LayoutGauge(*TracksOf({plain, plain})), std::nullopt);
    EXPECT_EQ(LayoutGauge(*TracksOf({})), std::nullopt);
}

}  // namespace
}  // namespace tk3d
