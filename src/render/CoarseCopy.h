// The coarse levels of a batch as arrays of their own. Software GL
// processes every vertex between the lowest and the highest index a draw
// uses, so drawing a few elements out of a batch's full arrays would cost
// nearly as much as drawing all of it. Triangles: the vertices the levels
// use, those of the coarsest level first, and each level's indices into
// them. Lines: each level's chords as strips of a batch of their own, one
// level after the other.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "GpuShapes.h"
#include "obj3d/CompiledScene.h"
#include "obj3d/LineStrips.h"

namespace tk3d {

struct TCoarseCopy {
    struct TLevel {
        int64_t First = 0;  // triangles: into Indices; lines: into the vertices of their batch
        int64_t Count = 0;
    };
    std::vector<TSceneVertex> Vertices;
    std::vector<TTexCoord> Tex;       // where the batch has them
    std::vector<uint32_t> Indices;    // triangles: every level's, one after the other
    std::array<TLevel, kCoarseLevels> Levels;
};

struct TCoarseLines {
    TLineBatch Lines;  // of the batch's width and sides
    std::array<TCoarseCopy::TLevel, kCoarseLevels> Levels;
};

// The triangles of each level are those its cut keeps; a level that keeps
// everything has no indices here. The cuts' sizes should not fall from one
// level to the next, so that the coarser levels' vertices lead the copy.
TCoarseCopy CoarseTriangles(const TTriangleBatch& batch, const TFaceCuts& cuts, TCutCounters& counters);

// Each level of lines joins runs of up to Step segments that continue one
// another into one chord and keeps the chords of at least MinSize (the
// size class of a chord's longest side); a level of step 1 has no segments
// here. Steps must be powers of two that do not fall from one level to the
// next, so that a coarser level's chord ends are ends of the finer levels'
// too. A chord of a batch of one side's outlines carries a corner that
// winds with it as its segments' faces do together.
struct TLineLevel {
    uint32_t Step = 1;
    TSizeClass MinSize = 0;
};
TCoarseLines CoarseLines(const TLineBatch& batch, const std::array<TLineLevel, kCoarseLevels>& levels);

// Adds the vertices of each level's chords at their size classes: enough
// chords to stay within a budget of lines are the longest.
void CountChordSizes(const TLineBatch& batch, const std::array<uint32_t, kCoarseLevels>& steps,
                     std::array<TSizeHistogram, kCoarseLevels>& sizes);

}  // namespace tk3d
