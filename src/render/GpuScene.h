// A compiled scene uploaded once into vertex buffers and textures; drawing
// it binds the buffers and issues one call per batch.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "FaceSides.h"
#include "GpuShapes.h"
#include "Shading.h"
#include "TextLayer.h"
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
    // twice in memory. The scene's shapes are drawn with the instance
    // programs (which must outlive the scene), or without them instance by
    // instance.
    TGpuScene(const TCompiledScene& scene, TTextRasterizer& rasterizer, const TInstancePrograms* instancing,
              int64_t coarseVertices = kCoarseSceneVertices,
              int64_t coarseLineVertices = kCoarseLineVertices);
    TGpuScene(TCompiledScene&& scene, TTextRasterizer& rasterizer, const TInstancePrograms* instancing,
              int64_t coarseVertices = kCoarseSceneVertices,
              int64_t coarseLineVertices = kCoarseLineVertices);
    ~TGpuScene();
    TGpuScene(const TGpuScene&) = delete;
    TGpuScene& operator=(const TGpuScene&) = delete;

    // Draws with the projection and model-view matrices that are current
    // (textViewport.TileMVP is their product); with a shading program,
    // filled faces without texture are shaded.
    void Draw(const TTextViewport& textViewport, TSceneDetail detail = TSceneDetail::Full,
              const TShadingProgram* shading = nullptr) const;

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
    // A batch: its buffers (0 where it has no such array), its indices in
    // full (lines and points draw their vertices in order), the buffers of
    // its coarse copy and each level's range of the copy's indices.
    struct TDraw {
        TTriangleState State;
        float Size = 1;
        uint32_t Vertices = 0, Indices = 0, Tex = 0, Edges = 0;
        uint32_t CoarseVertices = 0, CoarseIndices = 0, CoarseTex = 0, CoarseEdges = 0;
        TRange Full;
        TRange Coarse[kCoarseLevels];
        int32_t Planes = -1;  // into fFacePlanes, for a batch whose sides differ
    };
    using TKind = TBatchKind;

    void Upload(const TCompiledScene& scene, TCompiledScene* release, const TInstancePrograms* instancing,
                int64_t coarseVertices, int64_t coarseLineVertices);
    // clip: projection times model-view of the frame.
    void DrawBatches(TKind kind, TSceneDetail detail, const TShadingProgram* shading, const TMatrix4& clip) const;

    bool fCoarse[3][kCoarseLevels] = {};  // per kind and level: the coarse draw leaves some of it out
    std::vector<TDraw> fDraws[3];
    std::vector<TFacePlanes> fFacePlanes;
    std::vector<uint32_t> fTextures;
    std::unique_ptr<TGpuShapes> fShapes;
    std::unique_ptr<TTextLayer> fTexts;
};

}  // namespace tk3d
