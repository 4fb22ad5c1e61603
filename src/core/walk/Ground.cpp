/*
 * Gives the ground height at a plan position across the layout's modules. Of collects each module
 * with at least three edges as a board: its outline and terrain triangles in layout coordinates
 * and its base height, building the module's terrain first if needed. The constructor adds a
 * bounding box per board, and HeightAt uses it to skip boards before the exact polygon and
 * triangle tests.
 */
#include "walk/Ground.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "layoutfile/RailList.h"
#include "tracks/Module.h"

namespace tk3d {

namespace {

// Terrain is drawn this far below its points' heights.
constexpr double kTerrainDrop = 0.1;

// Even-odd test; points on an edge may fall either way.
bool Inside(const std::vector<TDPoint>& polygon, double x, double y) {
    bool in = false;
    // j trails i, starting at the last vertex, so the closing edge from last to first is tested
    // too.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const TDPoint& a = polygon[i];
        const TDPoint& b = polygon[j];
        // An edge counts when it straddles the horizontal line through y and its crossing lies to
        // the right of x. The straddle test also keeps b.Y - a.Y nonzero in the division.
        if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X) in = !in;
    }
    return in;
}

// The height of the triangle's plane at (x, y) when the point lies in it
// (edges included).
std::optional<double> HeightIn(const TGroundTriangle& t, double x, double y) {
    const double d = (t.B.Y - t.C.Y) * (t.A.X - t.C.X) + (t.C.X - t.B.X) * (t.A.Y - t.C.Y);
    // d is zero for a degenerate triangle; the negated test also rejects NaN.
    if (!(std::abs(d) > 0)) return std::nullopt;
    const double u = ((t.B.Y - t.C.Y) * (x - t.C.X) + (t.C.X - t.B.X) * (y - t.C.Y)) / d;
    // Example: A (0,0), B (10,0) and C (0,10) give d = 100. The point (2,3) then gets u = 0.5, v =
    // 0.2 and w = 0.3, so its height is 0.5 A.Z + 0.2 B.Z + 0.3 C.Z.
    const double v = ((t.C.Y - t.A.Y) * (x - t.C.X) + (t.A.X - t.C.X) * (y - t.C.Y)) / d;
    const double w = 1 - u - v;
    // The small negative bound keeps points on an edge from being lost to rounding.
    constexpr double kEdge = -1e-9;
    if (u < kEdge || v < kEdge || w < kEdge) return std::nullopt;
    return u * t.A.Z + v * t.B.Z + w * t.C.Z;
}

}  // namespace

TGround::TGround(std::vector<TGroundBoard> boards) : fBoards(std::move(boards)) {
    for (const TGroundBoard& b : fBoards) {
        // The box starts inverted so that the first point sets every bound. A board without points
        // keeps this box, and no point passes it.
        TPlanBox box{INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (const TDPoint& p : b.Outline) {
            box.MinX = std::min(box.MinX, p.X);
            box.MinY = std::min(box.MinY, p.Y);
            box.MaxX = std::max(box.MaxX, p.X);
            box.MaxY = std::max(box.MaxY, p.Y);
        }
        fBoxes.push_back(box);
    }
}

TGround TGround::Of(TRailList& document) {
    std::vector<TGroundBoard> boards;
    for (int i = 0; i < document.Count(); ++i) {
        auto* m = dynamic_cast<TRailModule*>(document.Items(i));
        if (!m || m->EdgeCount() < 3) continue;
        TGroundBoard board;
        // Outline points are relative to the module's position; their Z is left at 0.
        const double x0 = m->Position.X, y0 = m->Position.Y;
        const TPointArrayClass& outline = m->Outline();
        for (int k = 0; k < outline.Count(); ++k) {
            TPoint p;
            outline.GetPoint(k, p);
            board.Outline.push_back({x0 + p.X, y0 + p.Y, 0});
        }
        board.Height = m->GetHeight();
        TDelaunay& t = *m->fTerrain;
        // Builds the module's triangulation on demand, which changes the module.
        if (!t.fBuilt) t.Build();
        // Only the triangles the board draws, as the terrain draws them.
        for (int32_t k = 1; k <= t.fTriangleCount && size_t(k) < t.fTriangles.size(); ++k) {
            const dTriangle& tr = t.fTriangles[size_t(k)];
            const TPoint ref = t.ReferencePoint(tr);
            if (!outline.PointInPolygon(ref.X, ref.Y)) continue;
            auto at = [&](int32_t v) {
                const dVertex& p = t.Vertex(v);
                return TDPoint{x0 + p.X, y0 + p.Y, p.Z - kTerrainDrop};
            };
            board.Terrain.push_back({at(tr.V0), at(tr.V1), at(tr.V2)});
        }
        boards.push_back(std::move(board));
    }
    return TGround(std::move(boards));
}

double TGround::HeightAt(double x, double y) const {
    std::optional<double> ground;
    for (size_t i = 0; i < fBoards.size(); ++i) {
        const TPlanBox& box = fBoxes[i];
        if (x < box.MinX || x > box.MaxX || y < box.MinY || y > box.MaxY) continue;
        const TGroundBoard& b = fBoards[i];
        if (b.Outline.size() < 3 || !Inside(b.Outline, x, y)) continue;
        std::optional<double> here;
        for (const TGroundTriangle& t : b.Terrain)
            if (const std::optional<double> h = HeightIn(t, x, y)) here = std::max(here.value_or(-INFINITY), *h);
        // A board whose outline holds the point but whose triangles do not cover it reports its
        // own height. Overlapping triangles or boards give the highest value, and 0 comes back
        // when no board contains the point. Example: board height 5 with a triangle giving 7.9
        // yields 7.9, and an overlapping board of height 9 without terrain there raises the result
        // to 9.
        const double h = here.value_or(b.Height);
        ground = std::max(ground.value_or(-INFINITY), h);
    }
    return ground.value_or(0);
}

}  // namespace tk3d
