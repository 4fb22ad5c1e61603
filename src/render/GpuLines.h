// The line and point batches of a compiled scene on the GPU. Thin lines are
// GL's own, drawn through 16-bit indices into tables of their distinct
// vertices (see TLineTables): those of both sides by the flat face program,
// outlines of one side by the line program, which reads at each vertex of
// their strips the segment that ends there and its face's corner (the
// strip's next vertex) from a texture of the table, and hides the segment
// where the face turns away. Wide lines take the line program's quads, one instance per
// segment, two vertices each, so that each reads the segments before and
// after it. Points are one instance each where they are not GL's own.
// Thin lines of both sides and one colour that run between a face batch's
// vertices are drawn from the face batch's buffer (see TFaceLineFinder).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "CoarseCopy.h"
#include "SceneFrame.h"

namespace tk3d {

class TGpuSegments {
public:
    // Segments drawn through 16-bit indices into the vertex buffer of a
    // face batch (positions first, Stride bytes a vertex) in the line
    // batch's colour: pairs, and strips ended by kStripRestart (see
    // TFaceLines). The face batch's buffer must outlive the draw; the
    // index buffers are the draw's own.
    struct TFaceDraw {
        uint32_t Vertices = 0;
        int32_t Stride = 0;
        uint32_t Pairs = 0, Strips = 0;
        int64_t PairCount = 0, StripCount = 0;
    };

    // Needs the context current that draws and destroys it. A line batch
    // may have a coarse copy. Without `full`, only the copy goes up now and
    // UploadFull adds the rest.
    TGpuSegments(const TLineBatch& batch, const TCoarseLines* coarse, bool full = true);
    // The full batch: the segments `onFaces` draws are those `taken` marks
    // (see TFaceLineFinder::Taken), the rest go into tables.
    void UploadFull(const TLineBatch& batch, std::vector<TFaceDraw> onFaces = {}, const std::vector<bool>& taken = {});
    explicit TGpuSegments(const TPointBatch& batch);
    ~TGpuSegments();
    TGpuSegments(const TGpuSegments&) = delete;
    TGpuSegments& operator=(const TGpuSegments&) = delete;

    // In full (level -1) or at a coarse level; the scene's vertex array
    // object must be bound.
    void Draw(const TSceneFrame& frame, int level) const;
    // About the vertices a draw at that level takes.
    int64_t Weight(int level) const;

private:
    enum class TForm {
        Points,   // a vertex each, and two face corners where one-sided
        Indexed,  // tables of distinct vertices (and entries of strips), and index pairs of segments
        Pairs,    // two vertices a segment, padded, and a face corner each where one-sided
    };
    // The directions of the faces of a run of one-sided outlines: every
    // face normal lies within HalfAngle of Axis.
    struct TNormalCone {
        bool Valid = false;
        std::array<double, 3> Axis{};
        double HalfAngle = 0;
    };
    // What one draw call takes: indices from First, counted from vertex
    // Base (so that they fit 16 bits), or instances from First. A terrain's
    // outlines are many, and its faces turn every way; runs of neighbouring
    // faces turn much the same way, so that a view can leave most runs out.
    struct TRun {
        int64_t Base = 0;
        int64_t First = 0;
        int64_t Count = 0;
        TNormalCone Cone;   // of one side's outlines
        int64_t Table = 0;  // the window whose table indexed outlines of one side read
    };
    using TRuns = std::vector<TRun>;
    struct TBuffers {
        uint32_t Vertices = 0;
        uint32_t Faces = 0;
        uint32_t Indices = 0;
        // Indexed lines of both sides and one colour: their positions alone.
        bool OneColour = false;
        uint8_t Color[4] = {};
        // Indexed outlines of one side: a texture of each window's table.
        std::vector<uint32_t> Tables;
    };
    // The cone of the unit normals of faces (zero for a face of no area).
    static TNormalCone ConeOf(const std::vector<std::array<double, 3>>& normals);
    // The side every face of the cone turns to a view (GL::FRONT or
    // GL::BACK), or GL::FRONT_AND_BACK where they differ or it cannot tell.
    static uint32_t SeenSides(const TNormalCone& cone, const std::array<double, 4>& eye);

    // Uploads the lines of `parts` (ranges of the batch's vertices that end
    // with a break) into buffers; returns the runs of each part.
    // (of thin lines but those `skip` marks).
    std::vector<TRuns> Upload(const TLineBatch& batch, const std::vector<TRun>& parts, TBuffers& buffers,
                              const std::vector<bool>& skip = {});
    std::vector<TRuns> UploadIndexed(const TLineBatch& batch, const std::vector<TRun>& parts, TBuffers& buffers,
                                     const std::vector<bool>& skip);
    std::vector<TRuns> UploadPairs(const TLineBatch& batch, const std::vector<TRun>& parts, TBuffers& buffers);
    // The runs that face the view (all of them for lines of both sides),
    // merged where neighbours are drawn alike.
    void DrawRuns(const TSceneFrame& frame, const TBuffers& buffers, const TRuns& runs) const;
    void DrawRun(const TSceneFrame& frame, const TLineProgram::TLook& look, const TBuffers& buffers,
                 const TRun& run) const;
    void DrawOnFaces(const TSceneFrame& frame) const;

    TForm fForm = TForm::Points;
    TLineProgram::TLook fLook;
    bool fPlain = false;  // GL's own lines or points of every side serve
    TBuffers fFull, fCoarse;
    TRuns fFullRuns;
    std::vector<TFaceDraw> fOnFaces;
    std::array<TRuns, kCoarseLevels> fLevelRuns;
    bool fHasCoarse = false;
};

}  // namespace tk3d
