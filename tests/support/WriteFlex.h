// Fixture helpers for flexible tracks: the flex base, the fixed flex with
// its point block, the parallel and the custom flex, the Bezier flex in its
// current and old form, the transition curve in its three forms and the
// helix; and, for generated layouts, whole flex objects of the current
// version from a few parameters. Written from the format description,
// independently of the reader.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "WriteTracks.h"

namespace tk3dw {

namespace ids {
constexpr int16_t FlexGleis = 10017;
constexpr int16_t Wendel = 10020;
constexpr int16_t VorbildUeBog = 10025;
constexpr int16_t FlexBogen = 10026;
constexpr int16_t FlexGerade = 10030;
constexpr int16_t FixedFlex = 10033;
constexpr int16_t FlexParallele = 10034;
constexpr int16_t CustomFlex = 10038;
}  // namespace ids

using WXY = std::pair<double, double>;

// Every flex class in one record; `classId` (of WTrack) picks the layout.
struct WFlex : WTrack {
    // Flex base.
    int32_t drawHalfWidth = 15;
    double pieceLength = 914;
    uint8_t reserved = 0;
    size_t unknownBaseBytes = 0;  // inside the section's end (versions above 41001)
    // Fixed flex: the centre line.
    std::vector<WXY> line;
    std::optional<int32_t> storedCount;  // default: the number of points
    std::optional<uint16_t> blockBytes;  // default: 20 per point, wrapping at 16 bits
    bool pointsOmitted = false;          // the count, but a block of 0 bytes
    double extra = 0;
    std::vector<uint8_t> lineCache, outlineCache;
    bool keepLine = true, keepOutline = false;
    std::vector<std::pair<int32_t, int32_t>> clearance1, clearance2;
    bool clearanceAt2590 = false;  // writes the lists at versions 2590 and 2591
    uint8_t cacheFlags = 2;
    size_t unknownFixedBytes = 0;
    // Parallel flex.
    int32_t reference = -1;
    double distance = 0;
    // Custom flex.
    std::string customText;
    // Bezier flex.
    int16_t maxIt = 7;
    std::array<WXY, 4> controls{};
    // Transition curve.
    uint8_t mirrored = 0;
    double endAngle = 0, radius = 0, auxValue = 0, exponent = 3;
    uint8_t cubicFormula = 1;
    std::vector<std::pair<int32_t, int32_t>> oldLineCache;  // before 2584, from 2570
    // Helix and flexible arc (radius above).
    int32_t turns = 0;
    double projectedRadius = 0, restAngle = 0, helixHeight = 0;
};

void WriteFlex(TLayoutWriter& w, const WFlex& t, const WFormat& f = {});
// The flex as a track piece whose subclass sections write the flex's own:
// for lists of pieces such as generated track plans.
WTrack AsTrack(const WFlex& t);
WObjectWriter FlexWriter(WFlex t);

// Generated flex objects of the current version. Points are relative to
// the placement and turned by its angle; point 0 lies at the placement.
// A fixed flex along the given points (the first one is (0, 0)).
WFlex FixedFlexTrack(const std::vector<WXY>& points, const WPlacement& at, const WTrackStyle& style = {});
// A Bezier flex through four control points (the first is (0, 0)); the
// file stores no centre line for it.
WFlex BezierFlexTrack(const std::array<WXY, 4>& controls, const WPlacement& at,
                      const WTrackStyle& style = {});
// A transition curve of radius R, end angle alpha and exponent n (the
// cubic formula), sampled every millimetre, turning left or (mirrored) right.
WFlex TransitionTrack(double radius, double alpha, double n, bool mirrored, const WPlacement& at,
                      const WTrackStyle& style = {});
// A helix of whole turns and a rest angle, turning left, from the
// placement's height up by its rise; its first line is the curved rail line.
WFlex HelixTrack(double radius, int32_t turns, double restAngle, const WPlacement& at,
                 const WTrackStyle& style = {});
// A flex parallel to the one at index `reference`, `distance` to its left.
WFlex ParallelFlexTrack(const WFlex& of, int32_t reference, double distance, const WTrackStyle& style = {});

// The curve constant and end point of a cubic transition curve.
struct WTransition {
    double k = 0, L = 0, h = 0;
};
WTransition CubicTransition(double radius, double alpha);

// Cubic Bezier point at t, for generated points and expectations.
WXY BezierPoint(const std::array<WXY, 4>& c, double t);

}  // namespace tk3dw
