// The line and point batches of a compiled scene on the GPU. One pixel
// lines and points are GL's own (outlines that show one side of their face
// through the line program, one instance per segment or point); wider ones
// take the line program's quads.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "CoarseCopy.h"
#include "SceneFrame.h"

namespace tk3d {

class TGpuSegments {
public:
    // Needs the context current that draws and destroys it. A line batch
    // may have a coarse copy (each level a run of whole segments). Without
    // `full`, only the copy goes up now and UploadFull adds the rest.
    TGpuSegments(const TLineBatch& batch, const TCoarseCopy* coarse, bool full = true);
    void UploadFull(const TLineBatch& batch);
    explicit TGpuSegments(const TPointBatch& batch);
    ~TGpuSegments();
    TGpuSegments(const TGpuSegments&) = delete;
    TGpuSegments& operator=(const TGpuSegments&) = delete;

    // In full (level -1) or at a coarse level; the scene's vertex array
    // object must be bound.
    void Draw(const TSceneFrame& frame, int level) const;

private:
    struct TRange {
        int64_t First = 0;  // segments or points
        int64_t Count = 0;
    };
    struct TBuffers {
        uint32_t Vertices = 0;  // segments padded at both ends; points as they are
        uint32_t Faces = 0;
    };
    // The directions of the faces that a run of one-sided outlines belongs
    // to: every face normal lies within HalfAngle of Axis.
    struct TNormalCone {
        bool Valid = false;
        std::array<double, 3> Axis{};
        double HalfAngle = 0;
    };
    // A run of segments and the cone of their faces. A terrain's outlines
    // are many, and its faces turn every way; runs of neighbouring faces
    // turn much the same way, so that a view can leave most runs out.
    struct TConeRun {
        TRange Segments;
        TNormalCone Cone;
    };
    static std::vector<TConeRun> RunsOf(const std::vector<TSceneVertex>& vertices,
                                        const std::vector<TFaceCorner>& faces, const TRange& segments);
    static TNormalCone ConeOf(const TSceneVertex* vertices, const TFaceCorner* faces, size_t segments);
    // The side every face of the cone turns to a view (GL::FRONT or
    // GL::BACK), or GL::FRONT_AND_BACK where they differ or it cannot tell.
    static uint32_t SeenSides(const TNormalCone& cone, const std::array<double, 4>& eye);
    // The runs of one side's outlines that face the view, merged where
    // neighbours are drawn alike.
    void DrawRuns(const TSceneFrame& frame, const TBuffers& buffers, const std::vector<TConeRun>& runs) const;
    void DrawRange(const TSceneFrame& frame, const TLineProgram::TLook& look, const TBuffers& buffers,
                   const TRange& range) const;

    TLineProgram::TLook fLook;
    bool fPlain = false;  // GL's own lines or points of every side serve
    TBuffers fFull, fCoarse;
    TRange fFullRange;
    std::array<TRange, kCoarseLevels> fLevels{};
    // One-sided outlines: the runs of the full draw and of each level.
    std::vector<TConeRun> fFullRuns;
    std::array<std::vector<TConeRun>, kCoarseLevels> fLevelRuns;
    bool fHasCoarse = false;
};

}  // namespace tk3d
