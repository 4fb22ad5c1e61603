// The rectangular height grid in which old documents kept their landscape,
// read once and turned into terrain points.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/WinTypes.h"

namespace tk3d {

class TCLStream;
class TDelaunay;

// Ascending, without duplicates; values are added as absolute values.
class TSortedList {
public:
    void Add(int32_t value);
    const std::vector<int32_t>& Values() const { return fValues; }
    int32_t Count() const { return int32_t(fValues.size()); }
    // Position of value, or none.
    std::optional<int32_t> IndexOf(int32_t value) const;

private:
    std::vector<int32_t> fValues;
};

struct THeightData {
    int32_t Height = 0;
    TColorRef Color = 0x8000;
    int32_t Reserved = 1;
};

class THeightGrid {
public:
    int32_t fGridVersion = 1;
    TSortedList fXLines;
    // Absolute values: the grid lies at Y <= 0 of the document.
    TSortedList fYLines;
    // [X line][Y line].
    std::vector<std::vector<THeightData>> fData;

    void Load(TCLStream& stream);
    // (largest X line, - largest Y line); (0, 0) for a grid without lines.
    TPoint GridExtent() const;
    bool Empty() const { return fXLines.Count() == 0 || fYLines.Count() == 0; }
    // The record at the crossing of the lines x and |y|, or none.
    const THeightData* HeightAt(int32_t x, int32_t y) const;
    // Every crossing becomes the point (x, -y) with its height and colour.
    void ConvertToVertices(TDelaunay& terrain) const;
};

// The landscape of documents of versions 2 to 7.
class TLandschaft {
public:
    int32_t fLeading = 0;
    THeightGrid fGrid;

    void Load(TCLStream& stream);
};

}  // namespace tk3d
