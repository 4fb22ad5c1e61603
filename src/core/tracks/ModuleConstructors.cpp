// The modules that old documents are converted into.
#include "landscape/FillAreas.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/RailList.h"
#include "tracks/FillPoints.h"
#include "tracks/Module.h"

namespace tk3d {

namespace {

// NewModule stamps this version on every module made here.
constexpr uint16_t kNewObjectVersion = 41007;
// This is the text of the hidden article-number label.
constexpr const char* kModuleName = "Grundplatte";

}  // namespace

// The module's Owner is the document, but it is not added to it: callers do that. It gets empty
// fill collections, a hidden name label, the movable flag, a height and a layer.
std::unique_ptr<TRailModule> TRailModule::NewModule(TRailList& document, int32_t layer, double height) {
    auto m = std::make_unique<TRailModule>();
    m->Version = kNewObjectVersion;
    m->Owner = &document;
    m->FillPoints = std::make_unique<TFuellColl>();
    m->FillAreas = std::make_unique<TTypedCollection<TFuellFlaeche>>();
    // The name stands in the article-number label, which a module hides.
    auto name = std::make_unique<TBeschriftung>();
    name->Kind = lkArtNr;
    name->Version = TBeschriftung::kCurrentVersion;
    name->Text = kModuleName;
    name->Shown = false;
    name->Owner = m.get();
    m->Labels.Add(std::move(name));
    m->SetFlag(sfMovable, true);
    m->SetHeight(height);
    m->SetLayer(layer);
    TLayerSet visible = GlobalSettings.VisibleLayers();
    // A layer in the range 0 to 255 that is hidden is switched visible globally and the document's
    // layer flags are refreshed, so the new module shows.
    if (layer >= 0 && layer <= 255 && !visible.Contains(layer)) {
        visible.Add(layer);
        GlobalSettings.SetVisibleLayers(visible);
        document.UpdateLayerFlags();
    }
    return m;
}

TRailModule& TRailModule::NewPolygonModule(TRailList& document, bool withFill, TColorRef color, int32_t layer,
                                           double height, const std::vector<TExtPoint>& corners) {
    std::unique_ptr<TRailModule> m = NewModule(document, layer, height);
    TRailModule& module = *m;
    // The module is moved into the document before it is built; the reference stays valid because
    // only the pointer moves.
    document.ADD(std::move(m));
    // Edge i runs from corner i to the next, wrapping around: 4 corners give 0-1, 1-2, 2-3, 3-0.
    // With no corners, the loop never runs and no modulo happens.
    for (size_t i = 0; i < corners.size(); ++i) module.AddEdge(corners[i], corners[(i + 1) % corners.size()]);
    // This is set after the edges, because AddEdge does not count them.
    module.fEdgeCount = int32_t(corners.size());
    if (withFill) {
        auto fill = std::make_unique<TFuellPolygon>();
        fill->fFillVersion = 1;
        fill->fFillColor = color;
        fill->fCoords = std::make_unique<TNoFreeCollection>();
        // The fill keeps rounded corners as flat x, y pairs, without repeating the first.
        for (const TExtPoint& c : corners) {
            const TPoint p = RoundPoint(c);
            fill->fCoords->Values.push_back(p.X);
            fill->fCoords->Values.push_back(p.Y);
        }
        module.FillAreas->ADD(std::move(fill));
        module.SetFlag(sfFilled, true);
    }
    // Each edge gets a wall in the same colour as the fill.
    for (size_t i = 0; i < corners.size(); ++i) module.AddWall(corners[i], corners[(i + 1) % corners.size()], color);
    // Any outline built during construction is dropped, so a later Outline call, including one
    // through TerrainOutline, sees every edge.
    module.DropOutlines();
    module.fTerrain->ResetToOwnerPoints();
    return module;
}

TRailModule& TRailModule::NewRectModule(TRailList& document, bool withFill, TColorRef color, int32_t layer,
                                        double height, double width, double depth) {
    return NewPolygonModule(document, withFill, color, layer, height,
                            {{0, 0}, {width, 0}, {width, depth}, {0, depth}});
}

// A rectangle has its top-right corner cut away. For width 100, depth 80, notchX 60 and notchY 50,
// the corners are (0,0), (100,0), (100,50), (60,50), (60,80) and (0,80).
TRailModule& TRailModule::NewSixCornerModule(TRailList& document, bool withFill, TColorRef color, int32_t layer,
                                             double height, double notchY, double notchX, double width,
                                             double depth) {
    return NewPolygonModule(document, withFill, color, layer, height,
                            {{0, 0}, {width, 0}, {width, notchY}, {notchX, notchY}, {notchX, depth}, {0, depth}});
}

// Going around from the origin, the right side steps in by inset at stepY, and the top steps up by
// topDepth at topWidth.
TRailModule& TRailModule::NewEightCornerModule(TRailList& document, bool withFill, TColorRef color,
                                               int32_t layer, double height, double topDepth, double inset,
                                               double stepY, double topWidth, double width, double depth) {
    return NewPolygonModule(document, withFill, color, layer, height,
                            {{0, 0},
                             {width, 0},
                             {width, stepY},
                             {width - inset, stepY},
                             {width - inset, depth - topDepth},
                             {topWidth, depth - topDepth},
                             {topWidth, depth},
                             {0, depth}});
}

// Four rectangles frame an opening at (openingX, openingY). For an outer size of 200 by 150 and an
// opening of 100 by 60 at (50,40), the pieces are 200x40 at (0,0), 50x60 at (0,40), 50x60 at
// (150,40) and 200x50 at (0,100).
void TRailModule::NewFrameModules(TRailList& document, bool withFill, TColorRef color, int32_t layer,
                                  double height, double openingY, double openingX, double openingDepth,
                                  double openingWidth, double outerWidth, double outerDepth) {
    auto rect = [&](double width, double depth, double x, double y) {
        TRailModule& m = NewRectModule(document, withFill, color, layer, height, width, depth);
        // Each piece is built at the origin and then moved, which drops its layout outline.
        m.SetPosition({x, y});
    };
    rect(outerWidth, openingY, 0, 0);
    rect(openingX, openingDepth, 0, openingY);
    rect(outerWidth - openingX - openingWidth, openingDepth, openingX + openingWidth, openingY);
    rect(outerWidth, outerDepth - openingY - openingDepth, 0, openingY + openingDepth);
}

}  // namespace tk3d
