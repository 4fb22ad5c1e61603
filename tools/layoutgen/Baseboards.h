// Baseboards for generated layouts: rectangular modules under the track,
// with a terrain of hills, a valley and a lake, level with the track where
// the track runs; and terrains of many points for the benchmark.
#pragma once
#include <cstdint>
#include <vector>

#include "TrackPlan.h"
#include "WriteModules.h"

namespace tk3d::gen {

// Where the ground must lie at a given height (the track's).
struct TGroundAnchor {
    double x = 0, y = 0, height = 0;
};

struct TBoardSpec {
    // The area to cover, in layout millimetres.
    double left = 0, bottom = 0, right = 1000, top = 1000;
    // Modules are at most this wide; their terrain points lie this far apart.
    double maxModuleWidth = 2500;
    double step = 100;
    // Around each anchor the ground is flat at its height, then blends.
    double flatRadius = 120;
    std::vector<TGroundAnchor> anchors;
    uint64_t seed = 1;
};

// The connection points of every piece that lies on the ground, at their
// heights; track carried high (a helix) leaves the ground alone.
std::vector<TGroundAnchor> PlanAnchors(const TTrackPlan& plan);
// The area of the plan's pieces widened by margin on every side.
TBoardSpec PlanBoards(const TTrackPlan& plan, double margin, uint64_t seed);
// Side-by-side modules covering the given boards' area.
std::vector<tk3dw::WObjectWriter> Baseboards(const TBoardSpec& boards);

// One module of width x depth whose terrain has `points` points: on a
// rectangular grid, or scattered at random (then with the corners).
tk3dw::WModule TerrainModule(int32_t points, bool grid, uint64_t seed);
// A file holding that one module.
std::vector<uint8_t> TerrainLayoutFile(int32_t points, bool grid, uint64_t seed);

}  // namespace tk3d::gen
