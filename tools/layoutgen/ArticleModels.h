// Library articles with 3D models built from primitives, for the demo, the
// generator and the benchmark: a station building, signals, a footbridge,
// a water tower, a name board with 3D text, and varied models of a given
// number of primitives.
#pragma once
#include <cstdint>
#include <string>

#include "WriteArticles.h"

namespace tk3d::gen {

// Each stands with its footprint's lower left corner (or its foot) at
// (x, y) on the baseboard, facing -Y unless said otherwise.
tk3dw::WObjectWriter StationBuilding(double x, double y, const std::string& name);
// A light signal whose lamps face `facing` (+1: +X, -1: -X).
tk3dw::WObjectWriter Signal(double x, double y, int facing);
// A footbridge spanning `span` mm along +Y at deck height `deck`.
tk3dw::WObjectWriter Footbridge(double x, double y, double span, double deck);
tk3dw::WObjectWriter WaterTower(double x, double y);
// A board on two posts with the text in 3D, readable from -Y.
tk3dw::WObjectWriter NameBoard(double x, double y, const std::string& text);

// A model of `primitives` primitives (quadrics, meshes, boxes and vertex
// lists at their usual slices and stacks), chosen by `variant`. Models of
// the same variant and size are identical, as a library's articles are.
tk3dw::WObjectWriter VariedModel(double x, double y, int primitives, uint32_t variant);

// `count` varied models of 20 to 50 primitives on a grid north of the
// origin (y > 0), drawn from a few dozen variants by `seed`.
std::vector<tk3dw::WObjectWriter> RandomArticles(int32_t count, uint64_t seed);

}  // namespace tk3d::gen
