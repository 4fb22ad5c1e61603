// The shapes of a compiled scene on the GPU: every shape's batches packed
// into one set of buffers, its instances' transforms in another, and one
// draw per shape batch for all its instances.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "LineProgram.h"
#include "VertexLayout.h"
#include "obj3d/CompiledScene.h"

namespace tk3d {

struct TSceneFrame;

enum class TBatchKind { Triangles, Lines, Points };

// A stretch of a frame's draws, so that a frame too slow to draw at once
// can be drawn in parts: every draw weighs about the vertices it takes, and
// a span draws what starts within [From, To) of the frame's running sum.
// Instances of a shape are drawn a stretch at a time.
struct TDrawSpan {
    int64_t From = 0;
    int64_t To = INT64_MAX;
};

// Levels of coarseness a moving view may draw with.
inline constexpr int kCoarseLevels = 3;


// Vertices per size class of one kind of element.
using TSizeHistogram = std::array<int64_t, 257>;

// What a coarse level keeps of the faces: every element of at least
// MinSize, and of the class just below it every Stride-th (0: none), so
// that the level's budget is used even where that class alone would pass
// it (a field of equal articles would otherwise vanish whole). MinSize 0
// keeps everything. Counter runs over the level's elements of that class.
struct TFaceCut {
    int MinSize = 0;
    uint32_t Stride = 0;
    bool Keeps(TSizeClass size, uint64_t& counter) const {
        if (MinSize == 0 || size >= MinSize) return true;
        return Stride > 0 && size + 1 == MinSize && counter++ % Stride == 0;
    }
};
using TFaceCuts = std::array<TFaceCut, kCoarseLevels>;
using TCutCounters = std::array<uint64_t, kCoarseLevels>;

class TGpuShapes {
public:
    // Adds the face corners of every instance at its size class: the
    // longest side of its shape's box as placed.
    static void CountSizes(const std::vector<TSceneShape>& shapes, TSizeHistogram& faces);

    // Needs the context current that draws and destroys it. A coarse draw
    // keeps the instances its level's cut keeps, whole. With instancing,
    // instances are drawn in one call per batch, else one by one. Shapes in
    // `release` have their arrays freed once uploaded.
    TGpuShapes(const std::vector<TSceneShape>& shapes, std::vector<TSceneShape>* release, const TFaceCuts& cuts,
               TCutCounters& counters, bool instancing);
    ~TGpuShapes();
    TGpuShapes(const TGpuShapes&) = delete;
    TGpuShapes& operator=(const TGpuShapes&) = delete;

    // Draws the shapes' batches of one kind, in full or at a coarse level
    // (0 the first), with the scene's vertex array object bound; of a span
    // that starts with them at `at`, the instances within it.
    void Draw(TBatchKind kind, int coarseLevel, const TSceneFrame& frame, const TDrawSpan& span = {},
              int64_t at = 0) const;
    // What the draws of a kind weigh: each instance its elements.
    int64_t Weight(TBatchKind kind, int coarseLevel) const;

private:
    struct TRange {
        int64_t First = 0;
        int64_t Count = 0;
    };
    struct TShapeDraw {
        TBatchKind Kind;
        TTriangleState State;      // of faces
        TLineProgram::TLook Look;  // of lines and points
        // Drawn by the line program: Elements are indices of quad corners
        // then, or for thin ones the corners; of faces their indices; of
        // GL's own lines and points their vertices.
        bool Quads = false;
        TRange Elements;
        uint32_t Group = 0;  // of instances
    };
    void DrawOne(const TShapeDraw& d, const TRange& instances) const;
    const std::vector<TRange>& Instances(int coarseLevel) const;

    bool fOneByOne = false;
    std::vector<TShapeDraw> fDraws;
    // Instances in groups of one shape and one form: each group's form,
    // and its instances in full and at each coarse level as ranges of the
    // list of its form.
    std::vector<TInstanceForm> fForms;
    std::vector<TRange> fFull, fCoarse[kCoarseLevels];
    uint32_t fVertices = 0, fCorners = 0, fIndices = 0;
    uint32_t fInstances[2] = {};  // per form
    // Instances drawn one by one are read from here, in full form.
    std::vector<TShapeInstance> fCpuInstances[2];
};

}  // namespace tk3d
