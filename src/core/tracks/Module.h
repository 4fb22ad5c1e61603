// The module: a baseboard with a polygonal outline, side walls drawn as 3D
// faces, its own terrain and the track positions at its edges.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "landscape/Delaunay.h"
#include "obj3d/PointArrays.h"
#include "obj3d/Records3D.h"
#include "objects/RailObject.h"

namespace tk3d {

class TRailList;

// A place where a track crosses the module's edge (not a framed object).
struct TModTrackPosition {
    int32_t fTPVersion = 2;
    TDPoint fFirst;
    double fTPAngle = 0;
    uint8_t fHasSecond = 0;
    TDPoint fSecond;

    // End position, version, both points (integers before version 2).
    void Load(TCLStream& stream);
};

class TRailModule : public TRailObject, public TTerrainOwner {
public:
    // Object versions that change the module section.
    static constexpr uint16_t kVersionModuleBits = 41003;   // stored above this
    static constexpr uint16_t kVersionStoredWalls = 41004;  // rebuilt below this
    // A wall runs this far below the board and is this thick.
    static constexpr double kWallDepth = 100;
    static constexpr double kWallThickness = 10;

    TRailModule();
    ~TRailModule() override;

    int32_t fEdgeCount = 0;
    int32_t fTrackPosVersion = 1;
    std::vector<TModTrackPosition> fTrackPositions;
    std::unique_ptr<TDelaunay> fTerrain;
    std::array<uint8_t, 32> fModuleBits{};
    int32_t fSelectedCorner = -1;

    void Load(TCLStream& stream) override;
    void FinishReading() override;
    void SetHeight(double height) override;
    void GetHeightRange(int32_t& top, int32_t& bottom) override;
    uint8_t ObjectKind() const override { return okModule; }
    void PaintTerrainGL(GL& gl) override;

    const TPointArrayClass* TerrainOutline() override { return &Outline(); }
    void TerrainChanged() override;

    // The edges that exist: the stored count, but never more than the lines.
    int32_t EdgeCount() const;
    // The edge start points and the last edge's end, rounded, in module
    // and in layout coordinates. Empty without edges.
    const TPointArrayClass& Outline();
    const TPointArrayClass& LayoutOutline();
    void DropOutlines();

    // Moving the module drops its layout outline.
    void SetPosition(const TExtPoint& position);

    void AddEdge(const TExtPoint& start, const TExtPoint& end);
    // Six faces of a board edge 10 mm thick, right of the direction of
    // travel, from the board down to 100 mm below, put in front of Shapes.
    void AddWall(const TExtPoint& start, const TExtPoint& end, TColorRef color);
    // The walls of every edge in the colour of the present walls.
    void RebuildWalls();
    void RebuildFillOutline();
    void ReAnchor(const TPoint& corner);
    // Takes the points of a document-wide terrain that lie on the board.
    void TakeTerrain(const TDelaunay& terrain);

    // The constructors of the old-document conversions. The new modules are
    // appended to the document.
    static std::unique_ptr<TRailModule> NewModule(TRailList& document, int32_t layer, double height);
    static TRailModule& NewRectModule(TRailList& document, bool withFill, TColorRef color, int32_t layer,
                                      double height, double width, double depth);
    static TRailModule& NewSixCornerModule(TRailList& document, bool withFill, TColorRef color, int32_t layer,
                                           double height, double notchY, double notchX, double width,
                                           double depth);
    static TRailModule& NewEightCornerModule(TRailList& document, bool withFill, TColorRef color,
                                             int32_t layer, double height, double topDepth, double inset,
                                             double stepY, double topWidth, double width, double depth);
    // A module whose edges run through the corners and back to the first.
    static TRailModule& NewPolygonModule(TRailList& document, bool withFill, TColorRef color, int32_t layer,
                                         double height, const std::vector<TExtPoint>& corners);
    static void NewFrameModules(TRailList& document, bool withFill, TColorRef color, int32_t layer,
                                double height, double openingY, double openingX, double openingDepth,
                                double openingWidth, double outerWidth, double outerDepth);

private:
    void ReadTrackPositions(TCLStream& stream);

    std::optional<TPointArrayClass> fOutline;
    std::optional<TPointArrayClass> fLayoutOutline;
};

// Why the first module whose terrain could not be triangulated has none;
// empty when every terrain was built.
std::string TerrainBuildError(const TRailList& document);

// Whether p lies inside the closed polygon or on one of its edges.
bool PointOnOrInPolygon(const TPointArrayClass& polygon, const TPoint& p);

}  // namespace tk3d
