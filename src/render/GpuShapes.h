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
    // The size classes of a shape's instances [first, first + count), the
    // longest side of its box as placed, into `sizes`; instances of a shape
    // with faces add their face corners at their class to `faces`.
    static void SizeInstances(const TSceneShape& shape, size_t first, size_t count, TSizeClass* sizes,
                              TSizeHistogram& faces);

    // Needs the context current that draws and destroys it. Uploads the
    // shapes' meshes; their instances go up in slices of one shape each:
    // Cut takes, slice after slice in order, the instances each coarse
    // level's cut keeps (of the sizes SizeInstances gave), UploadCoarse
    // sends them once all are cut, and UploadFull sends a slice as it is.
    // A coarse draw keeps the instances its level's cut keeps, whole. With
    // instancing, instances are drawn in one call per batch, else one by one.
    TGpuShapes(const std::vector<TSceneShape>& shapes, const TFaceCuts& cuts, bool instancing);
    void Cut(const TSceneShape& shape, uint32_t k, size_t first, size_t count, const TSizeClass* sizes,
             TCutCounters& counters);
    void UploadCoarse();
    void UploadFull(const TSceneShape& shape, uint32_t k, size_t first, size_t count);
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
    // Instances of one form on the GPU (drawn instanced) or kept here (one
    // by one, in full form). On the GPU each slice has a buffer of its own:
    // storage made for all of them at once would be taken (on software GL
    // at once) while the scene still holds them.
    struct TSliceBuffer {
        int64_t First = 0, Count = 0;
        uint32_t Buffer = 0;
    };
    struct TInstanceList {
        std::vector<TSliceBuffer> Slices;  // in order
        std::vector<TShapeInstance> Cpu;
    };
    void DrawOne(const TShapeDraw& d, const TInstanceList& list, const TRange& instances,
                 const TSceneFrame& frame) const;
    const std::vector<TRange>& Instances(int coarseLevel) const;
    const TInstanceList& ListOf(int coarseLevel, TInstanceForm form) const;

    bool fOneByOne = false;
    std::vector<TShapeDraw> fDraws;
    // Per coarse level: its cut, and whether it leaves instances out (else
    // it draws them all from the full lists).
    TFaceCuts fCuts{};
    bool fCutting[kCoarseLevels] = {};
    // Instances in groups of one shape and one form: each group's form,
    // and its instances in full and at each coarse level as ranges of the
    // lists of its form; per form, each shape's group (-1: none).
    std::vector<TInstanceForm> fForms;
    std::vector<TRange> fFull, fCoarse[kCoarseLevels];
    std::vector<int32_t> fGroupOf[2];
    // Per form: the lists in full and of the levels that leave some out.
    TInstanceList fFullLists[2], fCoarseLists[2];
    // Per level and form, what is kept until UploadCoarse; per group, the
    // instances uploaded in full so far.
    std::array<std::vector<TShapeInstance>, 2> fKept[kCoarseLevels];
    std::vector<int64_t> fUploaded;
    uint32_t fVertices = 0, fCorners = 0, fIndices = 0;
};

}  // namespace tk3d
