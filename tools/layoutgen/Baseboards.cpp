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
// level the ground is the lake's flat surface.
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
        // Anchors by cells, so that the nearest is found among a few.
        fCell = std::max(1.0, 4 * spec.flatRadius);
        for (const TGroundAnchor& a : spec.anchors) fAnchors[Key(a.x, a.y)].push_back(a);
    }

    int32_t Height(double x, double y) const {
        double h = 0;
        for (const TBump& b : fBumps) {
            const double dx = x - b.x, dy = y - b.y;
            h += b.height * std::exp(-(dx * dx + dy * dy) / (2 * b.radius * b.radius));
        }
        h = std::max(h, kLakeLevel);
        // Level with the track near it, blending into the shape beyond.
        double nearest = std::numeric_limits<double>::max(), level = 0;
        const int64_t cx = Cell(x), cy = Cell(y);
        for (int64_t i = cx - 1; i <= cx + 1; ++i)
            for (int64_t j = cy - 1; j <= cy + 1; ++j) {
                const auto at = fAnchors.find(Pack(i, j));
                if (at == fAnchors.end()) continue;
                for (const TGroundAnchor& a : at->second) {
                    const double dist = std::hypot(x - a.x, y - a.y);
                    if (dist < nearest) {
                        nearest = dist;
                        level = a.height;
                    }
                }
            }
        const double r = fSpec.flatRadius;
        if (nearest <= r) return int32_t(std::lround(level));
        if (nearest < 3 * r) {
            const double t = (nearest - r) / (2 * r);
            h = level + (h - level) * t * t;
        }
        return int32_t(std::lround(h));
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
    double fCell = 1;
    std::unordered_map<uint64_t, std::vector<TGroundAnchor>> fAnchors;
};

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

std::vector<TGroundAnchor> PlanAnchors(const TTrackPlan& plan) {
    std::vector<TGroundAnchor> anchors;
    for (int32_t i = 0; i < plan.Count(); ++i) {
        const tk3dw::WTrack& piece = plan.Piece(i);
        // Track high above the board (a helix, a viaduct) stands on piers:
        // the ground does not rise to it.
        const auto onGround = [](double height) { return height <= kHighestGroundTrack; };
        for (const tk3dw::WPoint& p : piece.points)
            if (onGround(p.height)) anchors.push_back({piece.x + p.x, piece.y + p.y, p.height});
        // The middle of long pieces too, at their mean height.
        if (piece.points.size() >= 2) {
            const tk3dw::WPoint &a = piece.points[0], &b = piece.points[1];
            const double mean = (a.height + b.height) / 2;
            if (onGround(mean))
                anchors.push_back({piece.x + (a.x + b.x) / 2, piece.y + (a.y + b.y) / 2, mean});
        }
    }
    return anchors;
}

TBoardSpec PlanBoards(const TTrackPlan& plan, double margin, uint64_t seed) {
    TBoardSpec spec;
    spec.anchors = PlanAnchors(plan);
    spec.seed = seed;
    if (spec.anchors.empty()) return spec;
    spec.left = spec.right = spec.anchors[0].x;
    spec.bottom = spec.top = spec.anchors[0].y;
    for (const TGroundAnchor& a : spec.anchors) {
        spec.left = std::min(spec.left, a.x);
        spec.right = std::max(spec.right, a.x);
        spec.bottom = std::min(spec.bottom, a.y);
        spec.top = std::max(spec.top, a.y);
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
