// Fixture helpers for modules and their terrain, and for the landscapes of
// old documents (the document-wide terrain and the height grid). Written
// from the format description, independently of the reader.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "RepresentativeLayouts.h"
#include "WriteObjects.h"

namespace tk3dw {

namespace ids {
constexpr int16_t RailModule = 10049;
}  // namespace ids

struct WTerrainVertex {
    int32_t x = 0, y = 0, z = 0;
    uint32_t color = 0x8000;
};

// Version, sorted flag, vertex end E, then E records with the empty slot 0
// first (none when E is at most 1).
struct WTerrain {
    int32_t version = 1;
    bool sorted = false;
    std::vector<WTerrainVertex> vertices;
    // Stored in place of the real vertex end (hostile files).
    std::optional<int32_t> vertexEnd;
};
void WriteTerrain(TLayoutWriter& w, const WTerrain& t);

struct WTrackPosition {
    int32_t version = 2;  // below 2: the points as Integers
    double x1 = 0, y1 = 0, z1 = 0;
    double angle = 0;
    bool hasSecond = false;
    double x2 = 0, y2 = 0, z2 = 0;
    size_t unknownBytes = 0;  // before the position's end
};

struct WModule : WRailObject {
    // The number of edges stored; none writes the number of lines.
    std::optional<int32_t> edgeCount;
    std::array<uint8_t, 32> moduleBits{};
    int32_t positionsVersion = 1;
    std::vector<WTrackPosition> positions;
    WTerrain terrain;
    size_t unknownBytes = 0;  // after the terrain, before the module's end
};
void WriteModule(TLayoutWriter& w, const WModule& m, const WFormat& f = {});
WObjectWriter ModuleWriter(WModule m);

// A module of the given version whose outline runs through the corners
// (relative to its position) and whose terrain holds the corners at height
// 0 and the extra points.
WModule PolygonModule(const std::vector<std::pair<double, double>>& corners, double x, double y,
                      uint16_t version = 41007, std::vector<WTerrainVertex> extra = {});

struct WHeightData {
    int32_t height = 0;
    uint32_t color = 0x8000;
    int32_t third = 1;
};

// The height grid of documents of versions 2 to 7: the lines as stored
// (duplicates and signs included) and the records for the distinct lines.
struct WGrid {
    int32_t leading = 0;
    int32_t version = 1;
    std::vector<int32_t> xs, ys;
    std::vector<WHeightData> data;
    // Records to write; none: one per distinct X line and Y line.
    std::optional<size_t> recordCount;
};
void WriteGrid(TLayoutWriter& w, const WGrid& g);
// A grid over the distinct absolute lines with heights h(x, y).
WGrid MakeGrid(const std::vector<int32_t>& xs, const std::vector<int32_t>& ys, int32_t (*height)(int32_t, int32_t));

// Small files that take the reader through modules of every version, track
// positions of both point forms, terrains, and old documents with grids,
// terrains and baseboard outlines.
std::vector<WNamedLayout> ModuleSeedLayouts();

}  // namespace tk3dw
