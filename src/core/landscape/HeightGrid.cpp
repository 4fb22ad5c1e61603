#include "landscape/HeightGrid.h"

#include <algorithm>
#include <cstdlib>

#include "landscape/Delaunay.h"
#include "layoutfile/Errors.h"
#include "layoutfile/Stream.h"

namespace tk3d {

namespace {

constexpr int64_t kRecordSize = 12;

int32_t Absolute(int32_t v) { return v == INT32_MIN ? INT32_MAX : std::abs(v); }

}  // namespace

void TSortedList::Add(int32_t value) {
    value = Absolute(value);
    const auto at = std::lower_bound(fValues.begin(), fValues.end(), value);
    if (at == fValues.end() || *at != value) fValues.insert(at, value);
}

std::optional<int32_t> TSortedList::IndexOf(int32_t value) const {
    const auto at = std::lower_bound(fValues.begin(), fValues.end(), value);
    if (at == fValues.end() || *at != value) return std::nullopt;
    return int32_t(at - fValues.begin());
}

void THeightGrid::Load(TCLStream& stream) {
    fGridVersion = stream.ReadInteger();
    // Values are read in a block and sorted once: adding one by one into a
    // sorted list would take quadratic time on a long list.
    auto readLines = [&](TSortedList& lines) {
        const int32_t count = stream.ReadCount(4);
        std::vector<int32_t> values(static_cast<size_t>(count));
        for (int32_t& v : values) v = Absolute(stream.ReadInteger());
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        lines = TSortedList();
        for (int32_t v : values) lines.Add(v);
    };
    readLines(fXLines);
    readLines(fYLines);
    const int64_t nx = fXLines.Count(), ny = fYLines.Count();
    // The records must fit in what is left before anything is allocated.
    if (nx > 0 && ny > stream.Remaining() / kRecordSize / nx) throw EReadError();
    fData.assign(size_t(nx), std::vector<THeightData>(size_t(ny)));
    for (auto& column : fData)
        for (THeightData& d : column) {
            d.Height = stream.ReadInteger();
            d.Color = stream.ReadCardinal();
            d.Reserved = stream.ReadInteger();
        }
}

TPoint THeightGrid::GridExtent() const {
    if (Empty()) return {0, 0};
    return {fXLines.Values().back(), -fYLines.Values().back()};
}

const THeightData* THeightGrid::HeightAt(int32_t x, int32_t y) const {
    const std::optional<int32_t> ix = fXLines.IndexOf(x);
    const std::optional<int32_t> iy = fYLines.IndexOf(Absolute(y));
    if (!ix || !iy) return nullptr;
    return &fData[size_t(*ix)][size_t(*iy)];
}

void THeightGrid::ConvertToVertices(TDelaunay& terrain) const {
    // Each crossing takes its own record: snapping the coordinates to a
    // 10 mm raster first would give a line off the raster its neighbour's.
    for (size_t ix = 0; ix < fData.size(); ++ix)
        for (size_t iy = 0; iy < fData[ix].size(); ++iy) {
            const THeightData& d = fData[ix][iy];
            const int32_t x = fXLines.Values()[ix];
            const int32_t y = -fYLines.Values()[iy];
            terrain.AddOrUpdateVertex(x, y, true, true, d.Color, d.Height);
        }
}

void TLandschaft::Load(TCLStream& stream) {
    fLeading = stream.ReadInteger();
    fGrid.Load(stream);
}

}  // namespace tk3d
