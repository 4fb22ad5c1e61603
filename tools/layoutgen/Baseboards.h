// Baseboards for generated layouts: rectangular modules under the track,
// with a terrain of hills, a valley and a lake that keeps below the track
// beds and meets those laid on the ground; and terrains of many points for
// the benchmark.
#pragma once
#include <cstdint>
#include <vector>

#include "TrackPlan.h"
#include "WriteModules.h"

namespace tk3d::gen {

// A point of a track's bed: where it lies, the height of its underside and
// its half width. The ground never rises over a bed; it is levelled to meet
// the beds of track laid on the ground, and stays below those of track on
// piers (a helix, a viaduct).
struct TBedPoint {
    double x = 0, y = 0, base = 0, halfWidth = 15;
    bool onGround = true;
};

struct TBoardSpec {
    // The area to cover, in layout millimetres.
    double left = 0, bottom = 0, right = 1000, top = 1000;
    // Modules are at most this wide; their terrain points lie this far apart.
    double maxModuleWidth = 2500;
    double step = 100;
    // Beyond the shoulders beside a bed the ground blends into the hills
    // over twice this distance.
    double flatRadius = 120;
    std::vector<TBedPoint> beds;
    uint64_t seed = 1;
};

// Points along the centre line of every piece, a few centimetres apart,
// with the underside of its bed (band, less the ballast bed's depth).
std::vector<TBedPoint> PlanBeds(const TTrackPlan& plan);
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
