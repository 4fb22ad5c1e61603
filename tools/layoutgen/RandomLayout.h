// Layouts of many track pieces made from a few parameters, the same bytes
// for the same parameters and seed: for the benchmark, for tests and for
// trying the viewer on large files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "TrackPlan.h"

namespace tk3d::gen {

struct TRandomLayoutParams {
    int32_t Pieces = 500;
    // Shares of all pieces; the rest are straights.
    double Curves = 0.35;
    double Turnouts = 0.08;
    double Crossings = 0.02;
    double Slopes = 0.1;  // share of straights and curves that rise or fall
    int32_t Layers = 1;   // pieces are spread over layers 0 .. Layers - 1
    double Labels = 0.2;  // share of pieces with article-number and description labels
    double Blocks = 0;    // share of runs of track laid as block track
    double Flex = 0;      // share of pieces laid as flex track, Bezier flex or transition curve
    uint64_t Seed = 1;
    // Articles with 3D models of 20 to 50 primitives, on a grid south of
    // the track; a few dozen models recur, as a library's articles do.
    int32_t Articles = 0;
    bool ShowTies = true;
    bool ShowBallast = true;
    // Masts and wires along every run of track.
    bool Catenary = false;
    // A title, dimensions, a ruler and a column of shapes beside the plan.
    bool Drawings = false;
};

constexpr int32_t kMaxRandomPieces = 2000000;
constexpr int32_t kMaxRandomArticles = 1000000;

// Empty when the parameters are usable, else what is wrong with them.
std::string CheckParams(const TRandomLayoutParams& params);

// Runs of joined pieces, one run in each square of a grid that grows with
// the number of pieces. The parameters must pass CheckParams.
TTrackPlan RandomPlan(const TRandomLayoutParams& params);
std::vector<uint8_t> RandomLayoutFile(const TRandomLayoutParams& params);

}  // namespace tk3d::gen
