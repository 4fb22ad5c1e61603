#include "layoutfile/OldDocuments.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "landscape/Delaunay.h"
#include "landscape/HeightGrid.h"
#include "landscape/FillAreas.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/RailList.h"
#include "layoutfile/Stream.h"
#include "tracks/Module.h"

namespace tk3d {

namespace {

// An old document's landscape as terrain points in layout coordinates.
struct TOldTerrain : TOldLandscape {
    TDelaunay terrain;
    // Versions 2 to 7: the grid's far corner, none for an empty grid.
    std::optional<TPoint> gridExtent;
};

// Two points closer than this close an outline.
constexpr double kClosingDistance = 1;
// The layer of new objects.
constexpr int32_t kDefaultLayer = 0;
// A terrain needs more points than this to get a module of its own.
constexpr int32_t kMinTerrainPointsForModule = 5;

struct TExtRect {
    double left, bottom, right, top;
};

TExtRect Bounds(const std::vector<TExtPoint>& points) {
    TExtRect r{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const TExtPoint& p : points) {
        r.left = std::min(r.left, p.X);
        r.right = std::max(r.right, p.X);
        r.bottom = std::min(r.bottom, p.Y);
        r.top = std::max(r.top, p.Y);
    }
    return r;
}

// A module through the given corners (layout coordinates): rectangles by
// the rectangle constructor, other outlines through their own corners,
// placed at the lower left of their bounds.
void NewOutlineModule(TRailList& document, bool withFill, TColorRef color, double height,
                      const std::vector<TExtPoint>& corners) {
    const TExtRect b = Bounds(corners);
    std::vector<TExtPoint> relative;
    for (const TExtPoint& p : corners) relative.push_back({p.X - b.left, p.Y - b.bottom});
    TRailModule& m =
        corners.size() == 4
            ? TRailModule::NewRectModule(document, withFill, color, kDefaultLayer, height, b.right - b.left,
                                         b.top - b.bottom)
            : TRailModule::NewPolygonModule(document, withFill, color, kDefaultLayer, height, relative);
    m.SetPosition({b.left, b.bottom});
}

// Four rectangles around the inner one of two rectangular outlines.
void NewFrameOutlineModules(TRailList& document, bool withFill, TColorRef color, double height,
                            const std::vector<TExtPoint>& first, const std::vector<TExtPoint>& second) {
    TExtRect outer = Bounds(first), inner = Bounds(second);
    auto area = [](const TExtRect& r) { return (r.right - r.left) * (r.top - r.bottom); };
    if (area(inner) > area(outer)) std::swap(inner, outer);
    const int before = document.Count();
    TRailModule::NewFrameModules(document, withFill, color, kDefaultLayer, height, inner.bottom - outer.bottom,
                                 inner.left - outer.left, inner.top - inner.bottom, inner.right - inner.left,
                                 outer.right - outer.left, outer.top - outer.bottom);
    for (int i = before; i < document.Count(); ++i) {
        auto* m = static_cast<TRailModule*>(document.Items(i));
        m->SetPosition({m->Position.X + outer.left, m->Position.Y + outer.bottom});
    }
}

// The baseboard of an old document drawn as an outline object: modules
// from its 4, 6 or 8 lines (8 either closed or two rectangles).
void ConvertOutline(TRailList& document, TRailObject& outline) {
    const int32_t n = outline.Lines.Count();
    std::vector<TExtPoint> starts;
    for (int32_t i = 0; i < n; ++i) {
        const TGeradeLinie* line = outline.Lines.Items(i);
        if (!line) return;
        starts.push_back({line->fStart.X + outline.Position.X, line->fStart.Y + outline.Position.Y});
    }
    for (const TExtPoint& p : starts)
        if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return;
    bool withFill = false;
    TColorRef color = 0;
    if (outline.FillAreas && outline.FillAreas->Count() > 0) {
        if (auto* fill = dynamic_cast<TFuellFlaeche*>(outline.FillAreas->Item(0))) {
            withFill = true;
            color = fill->fFillColor;
        }
    }
    const double height = std::isfinite(outline.Height) ? outline.Height : 0;
    if (n == 4 || n == 6) {
        NewOutlineModule(document, withFill, color, height, starts);
    } else if (n == 8) {
        const TExtPoint end4 = outline.Lines.Items(3)->fEnd;
        const TExtPoint start5 = outline.Lines.Items(4)->fStart;
        if (PointDistance(end4, start5) <= kClosingDistance)
            NewOutlineModule(document, withFill, color, height, starts);
        else
            NewFrameOutlineModules(document, withFill, color, height, {starts.begin(), starts.begin() + 4},
                                   {starts.begin() + 4, starts.end()});
    }
}

}  // namespace

std::unique_ptr<TOldLandscape> ReadOldLandscape(TCLStream& stream, int32_t documentVersion) {
    auto old = std::make_unique<TOldTerrain>();
    if (documentVersion == 8) {
        old->terrain.ReadFrom(stream, false);
    } else {
        TLandschaft landscape;
        landscape.Load(stream);
        landscape.fGrid.ConvertToVertices(old->terrain);
        if (!landscape.fGrid.Empty()) old->gridExtent = landscape.fGrid.GridExtent();
    }
    return old;
}

void ConvertOldDocument(TRailList& document, int32_t documentVersion, TOldLandscape* landscape) {
    auto* old = static_cast<TOldTerrain*>(landscape);
    int outlineIndex = -1;
    for (int i = 0; i < document.Count() && outlineIndex < 0; ++i)
        if (TBasicRailObject* obj = document.Items(i); obj && obj->HasFlag(sfBaseboardOutline)) outlineIndex = i;

    // A grid gets a module of its own when nothing else stands for the board.
    if (old && old->gridExtent && outlineIndex < 0 && document.ModuleCount() == 0) {
        const TPoint e = *old->gridExtent;
        TRailModule::NewRectModule(document, false, 0, kDefaultLayer, 0, e.X, e.Y);
    }
    if (outlineIndex >= 0) {
        if (document.ModuleCount() == 0)
            if (auto* outline = dynamic_cast<TRailObject*>(document.Items(outlineIndex)))
                ConvertOutline(document, *outline);
        if (document.OnChange) document.OnChange();
        document.FreeItemIdx(outlineIndex);
    } else if (old && old->terrain.VertexCount() > kMinTerrainPointsForModule && document.ModuleCount() == 0) {
        TRailModule::NewRectModule(document, false, 0, kDefaultLayer, 0, GlobalSettings.BoardWidth(),
                                   -std::abs(double(GlobalSettings.BoardDepth())));
    }
    // The terrain goes to the modules also when they came from an outline:
    // otherwise the document's landscape would be lost. Every module is
    // built here, before any drawing needs it.
    for (int i = 0; i < document.Count(); ++i) {
        if (auto* m = dynamic_cast<TRailModule*>(document.Items(i))) {
            if (old) m->TakeTerrain(old->terrain);
            if (!m->fTerrain->fBuilt) m->fTerrain->Build();
        }
    }
}

}  // namespace tk3d
