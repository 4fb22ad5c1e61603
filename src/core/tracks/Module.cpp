/*
 * Loads a module, which is a baseboard, from the layout stream and keeps its derived geometry
 * current. Load reads the base object, the edge count, the module bits on newer versions, the
 * track positions and the terrain. The edge outline is cached in module and layout coordinates.
 * Load, AddEdge and ReAnchor drop that cache, and SetPosition drops the layout copy; FinishReading
 * then rebuilds both. Height changes, corner re-anchoring and terrain adoption pass through to the
 * owned TDelaunay, and the owning document is told of changes.
 */
#include "tracks/Module.h"

#include <algorithm>
#include <cmath>

#include "landscape/FillAreas.h"
#include "landscape/HeightColors.h"
#include "layoutfile/Errors.h"
#include "layoutfile/RailList.h"
#include "layoutfile/Stream.h"
#include "obj3d/GL.h"

namespace tk3d {

namespace {

// End position, version, two points and the angle: the smallest position.
constexpr int64_t kMinTrackPositionSize = 8 + 4 + 3 * 4 + 10 + 1 + 3 * 4;

// Versions above 1 store x, y and z as extended values, and older ones as integers converted to
// double. Separate declarations and a braced list keep the reads in x, y, z order, which function
// arguments would not guarantee.
TDPoint ReadPositionPoint(TCLStream& stream, int32_t version) {
    if (version > 1) {
        const double x = stream.ReadExtended(), y = stream.ReadExtended();
        return {x, y, stream.ReadExtended()};
    }
    const int32_t x = stream.ReadInteger(), y = stream.ReadInteger();
    return {double(x), double(y), double(stream.ReadInteger())};
}

}  // namespace

// The version read first decides the format of both points. The second point is read even when
// fHasSecond is zero, so the stream stays aligned.
void TModTrackPosition::Load(TCLStream& stream) {
    TCLStream::TSectionGuard section(stream, stream.ReadInt64());
    fTPVersion = stream.ReadInteger();
    fFirst = ReadPositionPoint(stream, fTPVersion);
    fTPAngle = stream.ReadExtended();
    fHasSecond = stream.ReadByte();
    fSecond = ReadPositionPoint(stream, fTPVersion);
    section.Finish();
}

// The terrain is created with this module as its TTerrainOwner.
TRailModule::TRailModule() : fTerrain(std::make_unique<TDelaunay>(this)) {}

TRailModule::~TRailModule() = default;

void TRailModule::Load(TCLStream& stream) {
    TCLStream::TSectionGuard section(stream, stream.ReadInt64());
    TRailObject::Load(stream);
    fEdgeCount = stream.ReadInteger();
    // The 32 module bits are present only from version 41003 on.
    if (Version > kVersionModuleBits - 1) stream.ReadBuffer(fModuleBits.data(), int64_t(fModuleBits.size()));
    ReadTrackPositions(stream);
    // A fresh terrain is made before ReadFrom, so no points from an earlier load survive.
    fTerrain = std::make_unique<TDelaunay>(this);
    fTerrain->ReadFrom(stream);
    section.Finish();
    // The edges may have changed, so the outline caches are dropped here and rebuilt in
    // FinishReading.
    DropOutlines();
    if (Version < kVersionStoredWalls) RebuildWalls();
}

// This reads its own section, whose per-entry minimum of 47 bytes is passed to ReadCount. assign
// replaces any earlier list before each entry loads itself.
void TRailModule::ReadTrackPositions(TCLStream& stream) {
    TCLStream::TSectionGuard section(stream, stream.ReadInt64());
    fTrackPosVersion = stream.ReadInteger();
    const int32_t count = stream.ReadCount(kMinTrackPositionSize);
    fTrackPositions.assign(size_t(count), TModTrackPosition{});
    for (TModTrackPosition& p : fTrackPositions) p.Load(stream);
    section.Finish();
}

void TRailModule::FinishReading() {
    TRailObject::FinishReading();
    // Built here, once: drawing may later run on another thread.
    DropOutlines();
    // Outline must exist before LayoutOutline, which offsets it.
    Outline();
    LayoutOutline();
}

int32_t TRailModule::EdgeCount() const {
    const int32_t limit = std::clamp(fEdgeCount, 0, Lines.Count());
    int32_t n = 0;
    while (n < limit && Lines.Items(n)) ++n;
    return n;
}

// The cache is built once, from the start of each edge plus the end of the last edge. Closed edges
// give a repeated first point: a rectangle gives 5 points, ending again at its first.
const TPointArrayClass& TRailModule::Outline() {
    if (!fOutline) {
        fOutline.emplace();
        const int32_t edges = EdgeCount();
        for (int32_t i = 0; i < edges; ++i) fOutline->AddExtPoint(Lines.Items(i)->fStart.X, Lines.Items(i)->fStart.Y);
        if (edges > 0) fOutline->AddExtPoint(Lines.Items(edges - 1)->fEnd.X, Lines.Items(edges - 1)->fEnd.Y);
    }
    return *fOutline;
}

// Only this copy depends on Position, which is why SetPosition resets just this one.
const TPointArrayClass& TRailModule::LayoutOutline() {
    if (!fLayoutOutline) {
        fLayoutOutline.emplace();
        for (const TPoint& p : Outline().Items())
            fLayoutOutline->AddExtPoint(p.X + Position.X, p.Y + Position.Y);
    }
    return *fLayoutOutline;
}

void TRailModule::DropOutlines() {
    fOutline.reset();
    fLayoutOutline.reset();
}

void TRailModule::SetPosition(const TExtPoint& position) {
    Position = position;
    fLayoutOutline.reset();
    if (Owner) Owner->Changed();
}

void TRailModule::TerrainChanged() {
    if (Owner) Owner->Changed();
}

// The terrain moves by the rounded difference, so it keeps its place on the board: an old height
// of 10 and a new one of 25.4 raise it by 15. No raise happens if either height is not finite.
void TRailModule::SetHeight(double height) {
    const double old = GetHeight();
    TRailObject::SetHeight(height);
    if (std::isfinite(height) && std::isfinite(old)) fTerrain->RaiseAll(RoundToInt(height - old));
    if (Owner) Owner->Changed();
}

void TRailModule::GetHeightRange(int32_t& top, int32_t& bottom) {
    TRailObject::GetHeightRange(top, bottom);
    int32_t terrainTop = 0, terrainBottom = 0;
    // The terrain range widens the result only when the terrain reports one.
    if (fTerrain->GetHeightRange(terrainTop, terrainBottom)) {
        top = std::max(top, terrainTop);
        bottom = std::min(bottom, terrainBottom);
    }
}

void TRailModule::PaintTerrainGL(GL& gl) { fTerrain->Draw(gl); }

// AddEdge does not raise fEdgeCount, so EdgeCount ignores the new line until a caller raises the
// count.
void TRailModule::AddEdge(const TExtPoint& start, const TExtPoint& end) {
    auto line = std::make_unique<TGeradeLinie>();
    line->fVersion = TGeradeLinie::kWrittenVersion;
    line->fOwner = this;
    line->SetEndPoints(start, end);
    Lines.ADD(std::move(line));
    DropOutlines();
}

// Only the first fill area is changed, and only when it is a polygon. Its coordinates become flat
// rounded x, y pairs of the edge starts, with no closing point.
void TRailModule::RebuildFillOutline() {
    if (!FillAreas || FillAreas->Count() == 0) return;
    auto* polygon = dynamic_cast<TFuellPolygon*>(FillAreas->Item(0));
    if (!polygon) return;
    if (!polygon->fCoords) polygon->fCoords = std::make_unique<TNoFreeCollection>();
    polygon->fCoords->Values.clear();
    const int32_t edges = EdgeCount();
    for (int32_t i = 0; i < edges; ++i) {
        const TPoint p = RoundPoint(Lines.Items(i)->fStart);
        polygon->fCoords->Values.push_back(p.X);
        polygon->fCoords->Values.push_back(p.Y);
    }
}

// The terrain vertex at the corner is replaced by an owner point that keeps its height and colour.
// Without such a vertex, height 0 and its colour are used. The walls are rebuilt afterwards.
void TRailModule::ReAnchor(const TPoint& corner) {
    DropOutlines();
    RebuildFillOutline();
    int32_t height = 0;
    TColorRef color = ColorForHeight(0);
    if (const std::optional<int32_t> i = fTerrain->FindVertex(corner.X, corner.Y)) {
        height = fTerrain->Vertex(*i).Z;
        color = fTerrain->Vertex(*i).Color;
        fTerrain->RemoveVertex(*i);
    }
    fTerrain->AddVertex(corner.X, corner.Y, true, color, height);
    RebuildWalls();
}

void TRailModule::TakeTerrain(const TDelaunay& terrain) {
    fTerrain->ResetToOwnerPoints();
    const TPointArrayClass& outline = LayoutOutline();
    // Index 0 is skipped. Vertices are tested in layout coordinates and stored relative to
    // Position. Offsets outside the int32 range are dropped.
    for (int32_t i = 1; i < terrain.VertexEnd(); ++i) {
        const dVertex& v = terrain.Vertex(i);
        // Points on the board's edge belong to it, corners included.
        if (!PointOnOrInPolygon(outline, {v.X, v.Y})) continue;
        const int64_t x = RoundToInt64(v.X - Position.X), y = RoundToInt64(v.Y - Position.Y);
        if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) continue;
        fTerrain->AddVertex(int32_t(x), int32_t(y), true, v.Color, v.Z);
    }
}

// The first module in document order with a non-empty error wins.
std::string TerrainBuildError(const TRailList& document) {
    for (int i = 0; i < document.Count(); ++i)
        if (auto* m = dynamic_cast<TRailModule*>(document.Items(i)); m && !m->fTerrain->fBuildError.empty())
            return m->fTerrain->fBuildError;
    return {};
}

// A zero cross product means p is collinear with the segment a to b, and the bounding-box test
// puts it on that segment. For example, a=(0,0), b=(10,0) and p=(5,0) give 10*0-0*5=0 inside the
// box. Products of two 64-bit differences can exceed 64 bits, hence __int128.
bool PointOnOrInPolygon(const TPointArrayClass& polygon, const TPoint& p) {
    const std::vector<TPoint>& pts = polygon.Items();
    for (size_t i = 1; i < pts.size(); ++i) {
        const TPoint& a = pts[i - 1];
        const TPoint& b = pts[i];
        const __int128 cross = __int128(int64_t(b.X) - a.X) * (int64_t(p.Y) - a.Y) -
                               __int128(int64_t(b.Y) - a.Y) * (int64_t(p.X) - a.X);
        if (cross == 0 && p.X >= std::min(a.X, b.X) && p.X <= std::max(a.X, b.X) && p.Y >= std::min(a.Y, b.Y) &&
            p.Y <= std::max(a.Y, b.Y))
            return true;
    }
    // When p lies on no edge, PointInPolygon decides the interior case.
    return polygon.PointInPolygon(p.X, p.Y);
}

}  // namespace tk3d
