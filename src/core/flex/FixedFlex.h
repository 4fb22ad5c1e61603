// The flex track whose centre line is stored as a polyline, and its direct
// variants: parallel to another flex, reporting its smallest radius, and
// carrying a free text.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "flex/FlexBase.h"
#include "obj3d/PointArrays.h"

namespace tk3d {

class TFixedFlex : public TFlexBase {
public:
    static constexpr uint16_t kVersionPoints = 2584;
    static constexpr uint16_t kVersionCacheFlagBytes = 2586;
    static constexpr uint16_t kVersionClearanceTable = 2592;
    static constexpr uint16_t kVersionClearanceEdge = 2590;
    static constexpr uint16_t kVersionCacheFlags = 2594;
    static constexpr int64_t kPointSize = 20;

    // Bits of fCacheFlags.
    static constexpr uint8_t kKeepOutline = 1, kKeepCentreLine = 2;

    // The centre line along the slope, relative to Position, as read (see
    // CentreLine).
    std::vector<TExtPoint> fPoints;
    double fExtra = 0;
    uint8_t fCacheFlags = 0;
    std::unique_ptr<TPointArrayClass> fClearance1;
    std::unique_ptr<TPointArrayClass> fClearance2;

    void Load(TCLStream& stream) override;
    // The common drawing, then band, rails and ties, edges and ballast bed
    // along the centre line.
    void PaintGL(GL& gl) override;
    TRect GetMyRect(bool withLabels) override;
    // Length of the stored polyline.
    double GetLength() const override;
    double LeftEdgeLength() const override { return EdgeLength(+1); }
    double RightEdgeLength() const override { return EdgeLength(-1); }
    bool SteigungEditable() const override { return true; }
    bool CanCut() const override { return true; }
    std::string GetParamText() const override;

    // The centre line; classes that rebuild it from their parameters do so
    // on its first use.
    const std::vector<TExtPoint>& CentreLine() const;
    int PointCount() const { return int(CentreLine().size()); }
    // Bound on a rebuilt centre line: longer curves get longer segments.
    static constexpr size_t kMaxLinePoints = 8192;
    // Radius from the turn of the chords over four segments; 0 when it
    // cannot be told.
    double SmallestRadius() const;
    // The centre line projected to the plan: every segment shortened by
    // the cosine of the slope angle.
    std::vector<TExtPoint> PlanPolyline() const;
    // The band's outline for width W around a plan polyline: the left edge
    // from the start, then the right edge back from the end, rounded.
    static std::vector<TPoint> Outline(const std::vector<TExtPoint>& plan, double width);
    // The same from the (sine, cosine) of every point's direction (that of
    // the segment to the next point, the last point that of the last
    // segment): the outlines of several widths share them.
    static std::vector<TExtPoint> OutlineDirections(const std::vector<TExtPoint>& plan);
    static std::vector<TPoint> Outline(const std::vector<TExtPoint>& plan, const std::vector<TExtPoint>& directions,
                                       double width);
    // The points the stored block held: fewer than the stored count when
    // the block's byte count did not match it.
    bool PointBlockComplete() const { return fBlockComplete; }

protected:
    // Reads the point block of a stored count (of 20-byte points).
    void ReadPointBlock(TCLStream& stream, int32_t count);
    // Marks the centre line to be built by BuildCentreLine on first use: a
    // rebuilt line can take far more memory than its object's bytes, so it
    // is not built before anything needs it.
    void DeferCentreLine() { fDeferred = true; }
    virtual void BuildCentreLine() {}

private:
    void ReadFixedSection(TCLStream& stream);
    // Whether a file of the versions between the two readings holds the
    // clearance lists: only a frame end can tell.
    bool ClearanceListsFollow(const TCLStream& stream) const;
    double EdgeLength(double side) const;

    bool fBlockComplete = true;
    bool fDeferred = false;
    mutable std::once_flag fBuilt;
};

// A flex laid parallel to another one at a distance.
class TFlexParallele : public TFixedFlex {
public:
    static constexpr uint16_t kVersionReference = 2585;

    int32_t fReferenceIndex = -1;  // as stored
    TFixedFlex* fReference = nullptr;
    double fDistance = 0;

    void Load(TCLStream& stream) override;
    // The stored index becomes the flex at that index of the document;
    // anything else there (or nothing) gives no reference.
    void AfterLoad(const TFontTable& fontTable) override;
    void ForgetReferences() override { fReference = nullptr; }
};

// A fixed flex that reports its smallest radius in its length text.
class TRadiusFlex : public TFixedFlex {
public:
    std::string LaengeStr() const override;
};

// A fixed flex with a free text (stored) and an extra one (memory only).
class TCustomFlex : public TFixedFlex {
public:
    std::string fCustomText;
    std::string fExtraText;

    void Load(TCLStream& stream) override;
    std::string GetParamText() const override;
};

// "Kleinster Radius: %.1f " and the unit.
std::string SmallestRadiusText(double radius);

}  // namespace tk3d
