#include "Baseboards.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "SplitMix.h"

namespace tk3d::gen {

namespace {

// Module heights in whole millimetres; the lake lies at this level.
constexpr double kLakeLevel = -40;
// Track above this height is carried, not laid on the ground.
constexpr double kHighestGroundTrack = 120;
// The ground keeps this far below a bed's underside, so that the two never
// fight over the same pixels.
constexpr double kBedClearance = 1;
// Bed points along a centre line lie at most this far apart.
constexpr double kBedSpacing = 20;
// Beside a shoulder the sides of a cutting rise at most this steeply.
constexpr double kCuttingSlope = 1;

uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16); }

// Ground colours by height: water, meadow, darker green, earth, rock.
uint32_t GroundColor(int32_t h) {
    if (h <= kLakeLevel) return Rgb(40, 90, 200);
    if (h < 20) return Rgb(70, 150, 50);
    if (h < 60) return Rgb(50, 120, 40);
    if (h < 110) return Rgb(120, 100, 70);
    return Rgb(150, 150, 150);
}

// Hills and a valley spread over the area by the seed; below the lake
// level the ground is the lake's flat surface. Beside every bed lies a flat
// shoulder at the bed's underside, wide enough that no triangle of the
// terrain grid reaches from a hill over the bed; beyond it the ground rises
// as the side of a cutting, and the ground near track laid on the ground
// is levelled to meet it.
class TLandscapeShape {
public:
    TLandscapeShape(const TBoardSpec& spec) : fSpec(spec) {
        TSplitMix rng(spec.seed * 7919 + 13);
        const double w = spec.right - spec.left, d = spec.top - spec.bottom;
        const int hills = 3 + int(rng.Below(3));
        for (int i = 0; i < hills; ++i)
            fBumps.push_back({spec.left + rng.Range(0.1, 0.9) * w, spec.bottom + rng.Range(0.1, 0.9) * d,
                              rng.Range(0.06, 0.12) * std::max(w, d), rng.Range(50, 130)});
        // The valley: a long dip across the area, deep enough for a lake.
        fBumps.push_back({spec.left + rng.Range(0.3, 0.7) * w, spec.bottom + rng.Range(0.2, 0.8) * d,
                          0.15 * std::max(w, d), -120});
        fShoulder = 1.5 * spec.step;
        // A bed lowers the ground as far as a cutting from its shoulder can
        // rise to the highest hill: the cells must reach that far.
        double highest = 0, widest = 0, lowest = 0;
        for (const TBump& b : fBumps) highest += std::max(b.height, 0.0);
        for (const TBedPoint& p : spec.beds) {
            widest = std::max(widest, p.halfWidth);
            lowest = std::min(lowest, p.base);
        }
        fCell = std::max({1.0, 3 * spec.flatRadius + fShoulder + widest,
                          widest + fShoulder + (highest - lowest) / kCuttingSlope});
        for (const TBedPoint& p : spec.beds) fBeds[Key(p.x, p.y)].push_back(p);
    }

    int32_t Height(double x, double y) const {
        double h = 0;
        for (const TBump& b : fBumps) {
            const double dx = x - b.x, dy = y - b.y;
            h += b.height * std::exp(-(dx * dx + dy * dy) / (2 * b.radius * b.radius));
        }
        h = std::max(h, kLakeLevel);
        // Distances from the edges of the beds.
        double nearest = std::numeric_limits<double>::max(), level = 0;
        double ceiling = std::numeric_limits<double>::max();
        const int64_t cx = Cell(x), cy = Cell(y);
        for (int64_t i = cx - 1; i <= cx + 1; ++i)
            for (int64_t j = cy - 1; j <= cy + 1; ++j) {
                const auto at = fBeds.find(Pack(i, j));
                if (at == fBeds.end()) continue;
                for (const TBedPoint& p : at->second) {
                    const double beyond = std::max(std::hypot(x - p.x, y - p.y) - p.halfWidth - fShoulder, 0.0);
                    ceiling = std::min(ceiling, p.base + kCuttingSlope * beyond);
                    if (p.onGround && beyond < nearest) {
                        nearest = beyond;
                        level = p.base;
                    }
                }
            }
        // Level with the bed beside ground track, blending into the shape.
        const double blend = 2 * fSpec.flatRadius;
        if (nearest < blend) {
            const double t = nearest / blend;
            h = level + (h - level) * t * t;
        }
        // Heights are whole millimetres: rounding must not lift the ground
        // over a bed.
        double rounded = std::round(h);
        if (rounded > ceiling) rounded = std::floor(ceiling);
        return int32_t(rounded);
    }

private:
    struct TBump {
        double x, y, radius, height;
    };
    int64_t Cell(double v) const { return int64_t(std::floor(v / fCell)); }
    static uint64_t Pack(int64_t i, int64_t j) { return (uint64_t(i) << 32) ^ uint64_t(uint32_t(j)); }
    uint64_t Key(double x, double y) const { return Pack(Cell(x), Cell(y)); }

    const TBoardSpec& fSpec;
    std::vector<TBump> fBumps;
    double fShoulder = 0;
    double fCell = 1;
    std::unordered_map<uint64_t, std::vector<TBedPoint>> fBeds;
};

// Where a rail line runs, at fraction t of its length (piece frame).
std::pair<double, double> AlongRail(const tk3dw::WRailLine& l, double t) {
    if (l.kind == tk3dw::WRailLine::Straight) return {l.x1 + (l.x2 - l.x1) * t, l.y1 + (l.y2 - l.y1) * t};
    const double cx = l.x1 - l.radius * std::sin(l.startAngle), cy = l.y1 + l.radius * std::cos(l.startAngle);
    const double a = l.startAngle + l.sweep * t;
    return {cx + l.radius * std::sin(a), cy - l.radius * std::cos(a)};
}

double RailLength(const tk3dw::WRailLine& l) {
    return l.kind == tk3dw::WRailLine::Straight ? std::hypot(l.x2 - l.x1, l.y2 - l.y1)
                                                : std::abs(l.radius * l.sweep);
}

// A track without rail lines of its own (flex): the smooth curve that
// leaves point 0 and arrives at point 1 in their directions, at fraction t.
std::pair<double, double> AlongFlex(const tk3dw::WPoint& a, const tk3dw::WPoint& b, double t) {
    constexpr double kPi = 3.14159265358979323846;
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    // Tangents as long as a circular arc of the same turn needs.
    const double turn = std::abs(std::remainder(b.direction - (a.direction + kPi), 2 * kPi));
    const double factor = turn > 1e-6 ? 2 * std::tan(turn / 4) / std::sin(turn / 2) : 1;
    const double m = chord * factor;
    const double ax = -std::cos(a.direction) * m, ay = -std::sin(a.direction) * m;
    const double bx = std::cos(b.direction) * m, by = std::sin(b.direction) * m;
    const double t2 = t * t, t3 = t2 * t;
    const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    return {h00 * a.x + h10 * ax + h01 * b.x + h11 * bx, h00 * a.y + h10 * ay + h01 * b.y + h11 * by};
}

tk3dw::WModule RectModule(double x, double y, double w, double d) {
    tk3dw::WModule m;
    // Walls are rebuilt from the outline by the reader of this version.
    m.version = 41003;
    m.x = x;
    m.y = y;
    m.color = Rgb(120, 80, 40);
    m.labels = {{.text = "Grundplatte", .shown = false, .kind = 1}};
    const double c[4][2] = {{0, 0}, {w, 0}, {w, d}, {0, d}};
    for (int i = 0; i < 4; ++i)
        m.lines.push_back({.kind = tk3dw::WLine::Straight,
                           .x1 = c[i][0],
                           .y1 = c[i][1],
                           .x2 = c[(i + 1) % 4][0],
                           .y2 = c[(i + 1) % 4][1]});
    return m;
}

}  // namespace

std::vector<TBedPoint> PlanBeds(const TTrackPlan& plan) {
    std::vector<TBedPoint> beds;
    for (int32_t i = 0; i < plan.Count(); ++i) {
        const tk3dw::WTrack& piece = plan.Piece(i);
        if (piece.points.empty()) continue;
        const double halfWidth = piece.trackWidth / 2 + (piece.ballast ? piece.ballastWidth / 2.0 : 0);
        const double depth = (piece.ballast ? piece.ballastHeight : 0) + kBedClearance;
        const auto add = [&](std::pair<double, double> at, double height, double half) {
            // Track high above the board stands on piers: the ground keeps
            // below it but does not rise to it.
            beds.push_back({piece.x + at.first, piece.y + at.second, height - depth, half,
                            height <= kHighestGroundTrack});
        };
        // A line from one connection point's height to another's, a bed
        // point every few centimetres.
        const auto follow = [&](double length, const auto& along, double h0, double h1) {
            const int n = std::max(1, int(std::ceil(length / kBedSpacing)));
            for (int k = 0; k <= n; ++k) add(along(double(k) / n), h0 + (h1 - h0) * k / n, halfWidth);
        };
        // Heights run along each rail line as the track is drawn: from point
        // 0 to point 1 on a two-ended piece, level at point 0 on any other.
        const double h0 = piece.points[0].height;
        const double h1 = piece.points.size() == 2 ? piece.points[1].height : h0;
        for (const tk3dw::WRailLine& l : piece.rails)
            follow(RailLength(l), [&](double t) { return AlongRail(l, t); }, h0, h1);
        if (piece.rails.empty() && piece.points.size() >= 2) {
            const tk3dw::WPoint &a = piece.points[0], &b = piece.points[1];
            follow(std::hypot(b.x - a.x, b.y - a.y) * 1.5, [&](double t) { return AlongFlex(a, b, t); }, h0, h1);
        }
        // A turntable's pit lies in level ground.
        if (piece.classId == tk3dw::ids::Turntable)
            add({0, 0}, piece.points[0].height, std::hypot(piece.points[0].x, piece.points[0].y) + halfWidth);
    }
    return beds;
}

TBoardSpec PlanBoards(const TTrackPlan& plan, double margin, uint64_t seed) {
    TBoardSpec spec;
    spec.beds = PlanBeds(plan);
    spec.seed = seed;
    if (spec.beds.empty()) return spec;
    spec.left = spec.right = spec.beds[0].x;
    spec.bottom = spec.top = spec.beds[0].y;
    // Track on piers stands on the boards too.
    for (const TBedPoint& p : spec.beds) {
        spec.left = std::min(spec.left, p.x - p.halfWidth);
        spec.right = std::max(spec.right, p.x + p.halfWidth);
        spec.bottom = std::min(spec.bottom, p.y - p.halfWidth);
        spec.top = std::max(spec.top, p.y + p.halfWidth);
    }
    spec.left = std::floor(spec.left - margin);
    spec.bottom = std::floor(spec.bottom - margin);
    spec.right = std::ceil(spec.right + margin);
    spec.top = std::ceil(spec.top + margin);
    // About 200000 terrain points at most, however large the plan.
    const double area = (spec.right - spec.left) * (spec.top - spec.bottom);
    spec.step = std::max(spec.step, std::ceil(std::sqrt(area / 200000)));
    return spec;
}

std::vector<tk3dw::WObjectWriter> Baseboards(const TBoardSpec& spec) {
    const TLandscapeShape shape(spec);
    const double width = spec.right - spec.left, depth = spec.top - spec.bottom;
    const int columns = std::max(1, int(std::ceil(width / spec.maxModuleWidth)));
    std::vector<tk3dw::WObjectWriter> modules;
    for (int c = 0; c < columns; ++c) {
        const double x0 = spec.left + std::round(width * c / columns);
        const double x1 = spec.left + std::round(width * (c + 1) / columns);
        tk3dw::WModule m = RectModule(x0, spec.bottom, x1 - x0, depth);
        // A rectangular grid of points over the board, its edges included.
        const int nx = std::max(1, int(std::ceil((x1 - x0) / spec.step)));
        const int ny = std::max(1, int(std::ceil(depth / spec.step)));
        for (int i = 0; i <= nx; ++i)
            for (int j = 0; j <= ny; ++j) {
                const int32_t x = int32_t(std::lround((x1 - x0) * i / nx));
                const int32_t y = int32_t(std::lround(depth * j / ny));
                const int32_t h = shape.Height(x0 + x, spec.bottom + y);
                m.terrain.vertices.push_back({x, y, h, GroundColor(h)});
            }
        modules.push_back(tk3dw::ModuleWriter(std::move(m)));
    }
    return modules;
}

tk3dw::WModule TerrainModule(int32_t points, bool grid, uint64_t seed) {
    const double side = std::ceil(std::sqrt(double(points))) * 50;
    tk3dw::WModule m = RectModule(0, 0, side, side);
    TBoardSpec spec{.right = side, .top = side, .seed = seed};
    const TLandscapeShape shape(spec);
    auto add = [&](int32_t x, int32_t y) {
        const int32_t h = shape.Height(x, y);
        m.terrain.vertices.push_back({x, y, h, GroundColor(h)});
    };
    if (grid) {
        const auto n = int32_t(std::ceil(std::sqrt(double(points))));
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n && int32_t(m.terrain.vertices.size()) < points; ++j)
                add(int32_t(std::lround(side * i / std::max(1, n - 1))),
                    int32_t(std::lround(side * j / std::max(1, n - 1))));
    } else {
        TSplitMix rng(seed);
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {side, 0.0}, {side, side}, {0.0, side}})
            add(int32_t(x), int32_t(y));
        while (int32_t(m.terrain.vertices.size()) < points)
            add(int32_t(rng.Below(uint32_t(side))), int32_t(rng.Below(uint32_t(side))));
    }
    return m;
}

std::vector<uint8_t> TerrainLayoutFile(int32_t points, bool grid, uint64_t seed) {
    return PlanFile(TTrackPlan(), TPlanLook(), {tk3dw::ModuleWriter(TerrainModule(points, grid, seed))});
}

}  // namespace tk3d::gen
