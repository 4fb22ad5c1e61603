/*
 * Keeps terrain heights as a 1-based vertex list and triangulates it on demand; slot 0 of both the
 * vertex and the triangle lists holds an empty entry. Edits append, update, remove, raise or
 * rotate vertices. They drop the lazy position index when indices or coordinates shift, and call
 * Invalidate, which clears fBuilt and tells the owner. Build sorts by X, drops repeated positions
 * and calls TriangulateReusing; VertexNormals and GetHeightRange read the results.
 */
#include "landscape/Delaunay.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "landscape/HeightColors.h"
#include "landscape/TriangulationReuse.h"
#include "layoutfile/Errors.h"
#include "layoutfile/Stream.h"
#include "obj3d/PointArrays.h"
#include "objects/BusyCursor.h"

namespace tk3d {

namespace {

constexpr int32_t kHeightLimit = 30000;

}  // namespace

TDelaunay::TDelaunay(TTerrainOwner* owner) : fOwner(owner), fVertices(1), fTriangles(1) {}

void TDelaunay::ReadFrom(TCLStream& stream, bool build) {
    fVersion = stream.ReadInteger();
    fSorted = stream.ReadBoolean();
    const int32_t end = stream.ReadInteger();
    if (end < 0) throw EReadError();
    // The stored count includes slot 0. A count of 0 or 1 leaves only the empty vertex; a larger
    // one reads every entry, including slot 0, which is then cleared.
    fVertices.assign(1, dVertex{});
    if (end > 1) {
        stream.CheckCount(end, sizeof(dVertex));
        fVertices.resize(size_t(end));
        for (dVertex& v : fVertices) {
            v.X = stream.ReadInteger();
            v.Y = stream.ReadInteger();
            v.Z = stream.ReadInteger();
            v.Color = stream.ReadCardinal();
        }
        fVertices[0] = dVertex{};
    }
    // The stored flag is only a hint: a search or the triangulation on
    // unsorted points would go wrong.
    if (fSorted && !ReallySorted()) fSorted = false;
    DropIndex();
    fBuilt = false;
    if (build) Build();
}

bool TDelaunay::ReallySorted() const {
    for (size_t i = 2; i < fVertices.size(); ++i)
        if (fVertices[i].X < fVertices[i - 1].X) return false;
    return true;
}

std::optional<int32_t> TDelaunay::FindVertex(int32_t x, int32_t y) const {
    const int32_t end = VertexEnd();
    if (end <= 1) return std::nullopt;
    // Up to 19 points are scanned linearly from index 1. Longer lists build the hash index once
    // and keep it until DropIndex.
    if (end <= 20) {
        for (int32_t i = 1; i < end; ++i)
            if (fVertices[size_t(i)].X == x && fVertices[size_t(i)].Y == y) return i;
        return std::nullopt;
    }
    // Every way of searching answers the lowest index at (x, y).
    if (!fIndexValid) {
        fIndex.clear();
        fIndex.reserve(size_t(end));
        for (int32_t i = 1; i < end; ++i)
            fIndex.emplace(Key(fVertices[size_t(i)].X, fVertices[size_t(i)].Y), i);
        fIndexValid = true;
    }
    const auto at = fIndex.find(Key(x, y));
    if (at == fIndex.end()) return std::nullopt;
    return at->second;
}

bool TDelaunay::InsideOwner(int32_t x, int32_t y) const {
    if (!fOwner) return false;
    const TPointArrayClass* outline = fOwner->TerrainOutline();
    return outline && outline->PointInPolygon(x, y);
}

void TDelaunay::AddVertex(int32_t x, int32_t y, bool noCheck, TColorRef color, int32_t height) {
    // Without an owner or outline InsideOwner is false, so only noCheck lets a point in. An
    // existing position is never added twice.
    if (!noCheck && !InsideOwner(x, y)) return;
    if (FindVertex(x, y)) return;
    fVertices.push_back({x, y, height, color});
    // A new vertex always has the highest index, so a valid index is extended instead of rebuilt.
    if (fIndexValid) fIndex.emplace(Key(x, y), VertexEnd() - 1);
    fSorted = false;
    Invalidate();
}

void TDelaunay::AddOrUpdateVertex(int32_t x, int32_t y, bool noCheck, bool setColor, TColorRef color,
                                  int32_t height) {
    if (!noCheck && !InsideOwner(x, y)) return;
    // An existing vertex keeps its colour unless setColor is set.
    if (const std::optional<int32_t> i = FindVertex(x, y)) {
        dVertex& v = fVertices[size_t(*i)];
        v.Z = height;
        if (setColor) v.Color = color;
    } else {
        AddVertex(x, y, noCheck, color, height);
    }
    Invalidate();
}

void TDelaunay::DeleteVertexAt(int32_t x, int32_t y) {
    const std::optional<int32_t> i = FindVertex(x, y);
    if (!i) return;
    if (fOwner) {
        const TPointArrayClass* outline = fOwner->TerrainOutline();
        // A position the owner's outline reports through ContainsPoint is not deleted.
        if (outline && outline->ContainsPoint({x, y})) return;
    }
    RemoveVertex(*i);
}

void TDelaunay::RemoveVertex(int32_t i) {
    if (i < 1 || i >= VertexEnd()) return;
    // Erasing shifts every later index down by one, so the position index is dropped.
    fVertices.erase(fVertices.begin() + i);
    DropIndex();
    Invalidate();
}

void TDelaunay::RaiseAll(int32_t dz) {
    for (size_t i = 1; i < fVertices.size(); ++i)
        fVertices[i].Z =
            int32_t(std::clamp<int64_t>(int64_t(fVertices[i].Z) + dz, -kHeightLimit, kHeightLimit));
    Invalidate();
}

void TDelaunay::Rotate(const TPoint& centre, double angle) {
    for (size_t i = 1; i < fVertices.size(); ++i) RotatePoint(fVertices[i].X, fVertices[i].Y, centre, angle);
    // Rotation moves X values, so neither the sort order nor the index holds any more.
    fSorted = false;
    DropIndex();
    Invalidate();
}

std::unique_ptr<TDelaunay> TDelaunay::Clone(TTerrainOwner* newOwner) const {
    auto copy = std::make_unique<TDelaunay>(newOwner);
    // Only the vertices and the sorted flag are copied; the copy has no triangles until it is
    // built.
    copy->fVertices = fVertices;
    copy->fSorted = fSorted;
    return copy;
}

void TDelaunay::ResetToOwnerPoints() {
    fVertices.assign(1, dVertex{});
    fTriangles.assign(1, dTriangle{});
    fTriangleCount = 0;
    DropIndex();
    if (const TPointArrayClass* outline = fOwner ? fOwner->TerrainOutline() : nullptr) {
        // Every corner belongs to the board: a membership test that leaves
        // out points on some of the outline's edges would drop corners.
        const std::vector<TPoint>& corners = outline->Items();
        const TColorRef colour = ColorForHeight(0);
        // Every corner but the last is added at height 0, with noCheck so the membership test is
        // skipped.
        for (size_t i = 0; i + 1 < corners.size(); ++i)
            AddVertex(corners[i].X, corners[i].Y, true, colour, 0);
    }
    Invalidate();
}

void TDelaunay::Invalidate() {
    fBuilt = false;
    Changed();
}

void TDelaunay::Changed() {
    if (fOwner) fOwner->TerrainChanged();
}

void TDelaunay::Sort() {
    const int32_t n = VertexEnd() - 1;
    if (n >= 2) {
        // The partitioning of the classic recursive quicksort, kept exactly
        // (equal X values end up in its order), run with an explicit stack.
        // Input made to defeat the middle pivot is finished by a stable sort
        // instead of taking quadratic time.
        dVertex* v = fVertices.data();
        // Example: n = 1000 gives 64·1000·(9+1) + 1,000,000 = 1,640,000. Each partition adds its
        // range length to the work done.
        const int64_t budget = 64 * int64_t(n) * (int64_t(std::log2(double(n))) + 1) + 1000000;
        int64_t work = 0;
        std::vector<std::pair<int32_t, int32_t>> stack{{1, n}};
        while (!stack.empty() && work <= budget) {
            const auto [lo, hi] = stack.back();
            stack.pop_back();
            int32_t i = lo, j = hi;
            const int32_t pivot = v[(lo + hi) / 2].X;
            // Partitions around the middle element's X. Afterwards [lo, j] and [i, hi] remain, and
            // each is pushed only if it holds more than one entry.
            do {
                while (v[i].X < pivot) ++i;
                while (v[j].X > pivot) --j;
                if (i <= j) {
                    std::swap(v[i], v[j]);
                    ++i;
                    --j;
                }
            } while (i <= j);
            work += hi - lo + 1;
            if (lo < j) stack.emplace_back(lo, j);
            if (i < hi) stack.emplace_back(i, hi);
        }
        // A non-empty stack means the budget ran out; the stable sort finishes the partly ordered
        // range from index 1.
        if (!stack.empty())
            std::stable_sort(fVertices.begin() + 1, fVertices.end(),
                             [](const dVertex& a, const dVertex& b) { return a.X < b.X; });
    }
    fSorted = true;
    DropIndex();
}

void TDelaunay::SkipDuplicates() {
    // A point stored twice would stop the triangulation; the first stays.
    // Sorted by X, equal points stand in one run of equal X.
    // A run's Y values sorted with their places find the repeats without a
    // set node per point (grids have long runs of one X).
    size_t out = 1;
    std::vector<std::pair<int32_t, uint32_t>> ys;
    std::vector<uint8_t> repeated;
    // Needs X sorted so that equal X values form one run. Example: a run with Y values 3, 1, 3
    // sorts to (1,1), (3,0), (3,2). Only place 2 matches its predecessor and is dropped, so the
    // first 3 stays.
    for (size_t i = 1; i < fVertices.size();) {
        size_t j = i + 1;
        while (j < fVertices.size() && fVertices[j].X == fVertices[i].X) ++j;
        ys.clear();
        for (size_t k = i; k < j; ++k) ys.push_back({fVertices[k].Y, uint32_t(k - i)});
        std::sort(ys.begin(), ys.end());
        repeated.assign(j - i, 0);
        for (size_t q = 1; q < ys.size(); ++q)
            if (ys[q].first == ys[q - 1].first) repeated[ys[q].second] = 1;
        for (size_t k = i; k < j; ++k)
            if (!repeated[k - i]) fVertices[out++] = fVertices[k];
        i = j;
    }
    // Removing entries shifts indices, so the index is dropped only when something was removed.
    if (out != fVertices.size()) {
        fVertices.resize(out);
        DropIndex();
    }
}

void TDelaunay::Build() {
    TBusyScope busy;
    if (!fSorted || !ReallySorted()) Sort();
    SkipDuplicates();
    fBuildError.clear();
    fTriangles.assign(1, dTriangle{});
    fTriangleCount = 0;
    // VertexEnd() above 3 leaves at least three points after slot 0; the count passed leaves slot
    // 0 out.
    if (VertexEnd() > 3) {
        try {
            fTriangleCount = TriangulateReusing(fVertices, VertexEnd() - 1, fTriangles);
        } catch (const ETk3dError& e) {
            // One terrain that cannot be triangulated must not refuse the file.
            fBuildError = e.what();
            fTriangles.assign(1, dTriangle{});
            fTriangleCount = 0;
        }
    }
    // fBuilt is set even after a failure; fBuildError then holds the message, and the triangle
    // list holds only its empty slot.
    fBuilt = true;
}

std::vector<TFPoint> TDelaunay::VertexNormals() const {
    std::vector<TFPoint> normals(fVertices.size());
    auto add = [&normals](int32_t i, double x, double y, double z) {
        TFPoint& n = normals[size_t(i)];
        n.X = float(double(n.X) + x);
        n.Y = float(double(n.Y) + y);
        n.Z = float(double(n.Z) + z);
    };
    // Each triangle's normal is the cross product of p2−p1 and p0−p1, scaled by its Heron area so
    // that larger triangles weigh more. The per-vertex sums are not normalized.
    for (int32_t k = 1; k <= fTriangleCount; ++k) {
        const dTriangle& t = fTriangles[size_t(k)];
        const dVertex& p0 = fVertices[size_t(t.V0)];
        const dVertex& p1 = fVertices[size_t(t.V1)];
        const dVertex& p2 = fVertices[size_t(t.V2)];
        const double ax = double(p2.X) - p1.X, ay = double(p2.Y) - p1.Y, az = double(p2.Z) - p1.Z;
        const double bx = double(p0.X) - p1.X, by = double(p0.Y) - p1.Y, bz = double(p0.Z) - p1.Z;
        const double nx = by * az - bz * ay, ny = bz * ax - bx * az, nz = bx * ay - by * ax;
        auto side = [](const dVertex& a, const dVertex& b) {
            const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y, dz = double(b.Z) - a.Z;
            return std::sqrt(dx * dx + dy * dy + dz * dz);
        };
        const double a = side(p0, p1), b = side(p1, p2), c = side(p2, p0);
        const double s = (a + b + c) / 2;
        // A flat triangle may come out a little below zero.
        const double area = std::sqrt(std::max(0.0, s * (s - a) * (s - b) * (s - c)));
        // Every vertex sees its triangles in triangle order, as a scan of
        // all triangles per vertex would add them.
        for (int32_t i : {t.V0, t.V1, t.V2}) add(i, nx * area, ny * area, nz * area);
    }
    return normals;
}

bool TDelaunay::GetHeightRange(int32_t& top, int32_t& bottom) const {
    // Returns false when only slot 0 exists; otherwise top and bottom are the largest and smallest
    // Z of all points.
    if (fVertices.size() <= 1) return false;
    top = bottom = fVertices[1].Z;
    for (size_t i = 2; i < fVertices.size(); ++i) {
        top = std::max(top, fVertices[i].Z);
        bottom = std::min(bottom, fVertices[i].Z);
    }
    return true;
}

}  // namespace tk3d
