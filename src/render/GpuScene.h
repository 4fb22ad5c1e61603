// A compiled scene uploaded once into vertex buffers and textures; drawing
// it binds the buffers and issues one call per batch.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "GpuLines.h"
#include "GpuShapes.h"
#include "SceneFrame.h"
#include "TextLayer.h"
#include "VertexLayout.h"
#include "obj3d/CompiledScene.h"

namespace tk3d {

// How much of the scene a frame draws: all of it, or while the view moves
// on a slow GL only its larger elements (see TCompiledScene's size classes)
// in three levels, each drawing about half the vertices of the one before.
enum class TSceneDetail { Full, Coarse, Coarser, Coarsest };
static_assert(int(TSceneDetail::Coarsest) == kCoarseLevels);

// The first coarse level keeps about this many vertices of faces at most, the
// largest elements first: on software GL a frame of them takes a small part
// of the full frame of a large layout (ties and the faces of small details
// are the many small elements left out).
inline constexpr int64_t kCoarseSceneVertices = 1000000;
// Lines have a budget of their own: lines beyond it are all drawn, with
// their curves in fewer, longer chords, so that rails and track bands stay
// visible while the view moves. The levels' copies take memory beside the
// scene: a million vertices keep them within about 40 MB.
inline constexpr int64_t kCoarseLineVertices = 1000000;
// Budgets for scenes that only draw still frames (images, prints): no
// coarse levels are made.
inline constexpr int64_t kNoCoarseLevels = INT64_MAX;

class TGpuScene {
public:
    // Needs a current GL context, which must also be current when the
    // scene is drawn and destroyed. The second form frees each batch's
    // arrays once they are uploaded, so that a large scene is not held
    // twice in memory. Shapes drawn many times take one instanced call per
    // batch, or without `instancing` one call per instance.
    TGpuScene(const TCompiledScene& scene, TTextRasterizer& rasterizer, bool instancing,
              int64_t coarseVertices = kCoarseSceneVertices,
              int64_t coarseLineVertices = kCoarseLineVertices);
    TGpuScene(TCompiledScene&& scene, TTextRasterizer& rasterizer, bool instancing,
              int64_t coarseVertices = kCoarseSceneVertices,
              int64_t coarseLineVertices = kCoarseLineVertices);
    // Uploads nothing yet: UploadFor does it in steps, keeping the scene
    // (and the rasterizer) until it is all up and freeing each batch's
    // arrays as they go. What coarse frames draw goes up first; the texts
    // come with the rest.
    TGpuScene(std::unique_ptr<TCompiledScene> scene, TTextRasterizer& rasterizer, bool instancing,
              int64_t coarseVertices = kCoarseSceneVertices,
              int64_t coarseLineVertices = kCoarseLineVertices);
    ~TGpuScene();
    TGpuScene(const TGpuScene&) = delete;
    TGpuScene& operator=(const TGpuScene&) = delete;

    // Uploads steps (at least one) until `seconds` have passed; true once
    // the whole scene is up.
    bool UploadFor(double seconds);
    // A frame can be drawn: at a coarse level once that is up, in full
    // once the whole scene is.
    bool CanDraw() const { return fNextStep >= fCoarseSteps; }
    bool Complete() const { return fNextStep == fSteps.size(); }

    // Draws at the detail asked for, or while the scene is not all up at
    // the finest level that is; of a span, the draws that start within it.
    void Draw(const TSceneFrame& frame, TSceneDetail detail = TSceneDetail::Full,
              const TDrawSpan& span = {}) const;
    // The sum of the draws' weights that spans of a frame at this detail
    // divide.
    int64_t Weight(TSceneDetail detail) const;

    // The coarse draws leave elements out (otherwise they are the full one).
    bool HasCoarse() const {
        for (const auto& levels : fCoarse)
            for (bool leavesOut : levels)
                if (leavesOut) return true;
        return false;
    }

private:
    struct TRange {
        int64_t First = 0;
        int64_t Count = 0;
    };
    // A batch of filled faces: its buffers (0 where it has no such array),
    // its indices in full, the buffers of its coarse copy and each level's
    // range of the copy's indices.
    struct TFaceDraw {
        TTriangleState State;
        // Bounds of the batch's vertices: a frame that cannot see them
        // skips the batch (a perspective view sees part of the layout).
        TBox3 Box;
        // Vertices of one colour go up as positions alone, the colour
        // given once.
        bool OneColour = false;
        uint8_t Color[4] = {};
        uint32_t Vertices = 0, Indices = 0, Tex = 0;
        // The full draw: GL_UNSIGNED_SHORT where the batch's vertices fit,
        // a strip where that pays (see StripPays; the weight stays the
        // triangles' corners).
        uint32_t IndexType = 0;
        uint32_t Mode = 0;
        int64_t FullIndices = 0;
        uint32_t CoarseVertices = 0, CoarseIndices = 0, CoarseTex = 0;
        TRange Full;
        TRange Coarse[kCoarseLevels];
    };
    using TKind = TBatchKind;
    // Instances [First, First + Count) of one shape, the At-th to come of
    // all the shapes' instances.
    struct TInstanceSlice {
        uint32_t Shape = 0;
        size_t First = 0, Count = 0, At = 0;
    };
    // What the upload works with between its steps: how the coarse copies
    // are cut, and the texts' bitmaps as they are rendered.
    struct TUploadState;

    // Lays out the steps of the upload; `release` (the scene itself or
    // null) has its arrays freed once they are up. The first steps count
    // the faces' sizes, the last of them lays out the rest (PlanCopies).
    void PlanUpload(const TCompiledScene& scene, TCompiledScene* release, TTextRasterizer& rasterizer,
                    bool instancing, int64_t coarseVertices, int64_t coarseLineVertices);
    void PlanCopies(const TCompiledScene& scene, TCompiledScene* release, TTextRasterizer& rasterizer,
                    bool instancing, int64_t coarseVertices, int64_t coarseLineVertices);
    // Steps that upload the shapes' instances in full, a slice each.
    void PlanFullInstances(const TCompiledScene& scene, TCompiledScene* release);
    // A face batch in full, and the segments of lines it takes (see
    // TFaceLineFinder) where the plan finds them.
    void UploadFaces(size_t face, const TTriangleBatch& batch);
    // Coarse copies, made and uploaded; their arrays are freed on return.
    void UploadCoarseFaces(size_t face, const TTriangleBatch& batch);
    void UploadCoarseLines(const TLineBatch& batch);
    // Line batch i in full, but for what its face batches took.
    void UploadFullLines(TGpuSegments& lines, size_t i, const TLineBatch& batch);
    void UploadTextures(const TCompiledScene& scene);
    // The finest level a frame of this detail can draw with what is up.
    int DrawableLevel(TSceneDetail detail) const;
    // The levels of a frame's faces, shapes and lines (-1: in full).
    struct TLevels {
        int Faces = -1, Shapes = -1, Lines = -1;
    };
    TLevels LevelsFor(TSceneDetail detail) const;
    // Counts the weights of a frame's draws in order: a draw is made when
    // its weight (at least 1) starts within the span.
    class TSpanWalk {
    public:
        explicit TSpanWalk(const TDrawSpan& span) : fSpan(span) {}
        static int64_t Weigh(int64_t weight) { return weight > 1 ? weight : 1; }
        bool Take(int64_t weight) {
            const int64_t at = fAt;
            fAt += Weigh(weight);
            return at >= fSpan.From && at < fSpan.To;
        }
        void Skip(int64_t weight) { fAt += weight; }
        int64_t At() const { return fAt; }

    private:
        TDrawSpan fSpan;
        int64_t fAt = 0;
    };
    void DrawFaces(const TSceneFrame& frame, int level, TSpanWalk& walk) const;

    bool fCoarse[3][kCoarseLevels] = {};  // per kind and level: the coarse draw leaves some of it out
    // Per kind: the coarse draw has copies of its own, uploaded before the
    // full batches.
    bool fCopies[3] = {};
    TVertexArrayObject fArray;
    std::vector<TFaceDraw> fFaces;
    std::vector<std::unique_ptr<TGpuSegments>> fLines, fPoints;
    std::vector<uint32_t> fTextures;
    std::unique_ptr<TGpuShapes> fShapes;
    std::unique_ptr<TTextLayer> fTexts;
    // The upload: its steps in order, the first fCoarseSteps of them all
    // that coarse frames draw. The scene uploaded in steps is kept here.
    std::unique_ptr<TCompiledScene> fOwned;
    std::unique_ptr<TUploadState> fPlan;
    // A deque: steps add steps while they run.
    std::deque<std::function<void()>> fSteps;
    size_t fCoarseSteps = SIZE_MAX;
    size_t fNextStep = 0;
};

}  // namespace tk3d
