/*
 * Reads a track piece's section, where each field exists only from some object version on and
 * older files get defaults, then completes the piece after reading. The connection points, flag
 * bits and line lengths feed the height, rectangle, height-range, label, length and display
 * queries. Load must run before FinishReading, which resolves the states and clears point marks.
 */
#include "tracks/Schiene.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "layoutfile/GlobalState.h"
#include "layoutfile/LayerData.h"
#include "layoutfile/Stream.h"
#include "layoutfile/TKObjectList.h"
#include "tracks/TrackHelpers.h"

namespace tk3d {

void TSchiene::Load(TCLStream& stream) {
    TRailObject::Load(stream);
    std::optional<TCLStream::TSectionGuard> section;
    // Only versions from kSectionEnd on wrap the fields in a section with an end position.
    if (Version >= kSectionEnd) section.emplace(stream, stream.ReadInt64());
    ReadTrackSection(stream);
    if (section) {
        // An end before the fields just read would read them again.
        if (stream.Position() > section->End()) throw EReadError();
        section->Finish();
    }
}

// The reads follow a fixed order gated by version. For example, the slope is 0 below 2564, a small
// int up to 2570, and an extended value from 2571.
void TSchiene::ReadTrackSection(TCLStream& stream) {
    const uint16_t v = Version;
    fConnections.Load(stream);
    fConnections.ForEach([this](TAnschlussPunkt& p) { p.fOwner = this; });
    fTrackWidth = ReadFiniteOrZero(stream);
    if (v < kVersionSlope16)
        fSlope = 0;
    else if (v < kVersionSlopeExtended)
        fSlope = stream.ReadSmallInt();
    else
        fSlope = ReadFiniteOrZero(stream);
    // Each boolean sets or clears one bit of fFlags.
    auto readFlag = [&](uint8_t flag) { fFlags = stream.ReadBoolean() ? (fFlags | flag) : (fFlags & ~flag); };
    if (v >= kVersionBallast) {
        // The ballast width is 32-bit from 2573 and 16-bit from 2567.
        fBallastWidth = v >= kVersionBallast32 ? stream.ReadInteger() : stream.ReadSmallInt();
        readFlag(kBallastFlag);
    } else {
        fBallastWidth = kDefaultBallastWidth;
        fFlags |= kBallastFlag;
    }
    // Files older than 2569 lose their grey fill seeds and get the default fill colour.
    if (v >= kVersionFillColor) {
        fFillColor = stream.ReadCardinal();
    } else {
        DropGreyFillSeeds();
        fFillColor = NewObjectDefaults.FillColor;
    }
    // Pieces before 2573 are always marked as old pieces.
    if (v >= kVersionBallast32)
        readFlag(kOldPieceFlag);
    else
        fFlags |= kOldPieceFlag;
    if (v >= kVersionTies) {
        readFlag(kTieFlag);
        fTieColor = stream.ReadCardinal();
    } else {
        fFlags |= kTieFlag;
        fTieColor = NewObjectDefaults.TieColor;
    }
    if (v >= kVersionStates) fStates = stream.GetAs<TStateList>();
    if (v >= kVersionClearance) readFlag(kClearanceFlag);
    if (v >= kVersionBallastHeight) fBallastHeight = stream.ReadInteger();
    if (v >= kVersionDivisor) {
        fLengthDivisor = stream.ReadInteger();
        readFlag(kNoTiesFlag);
    } else {
        fLengthDivisor = 1;
    }
    // Exactly version 41006 skips four bytes and leaves fGauge unchanged.
    if (v == kVersionGaugeSkipped)
        stream.Skip(4);
    else if (v > kVersionGaugeSkipped)
        fGauge = ReadFiniteOrZero(stream);
    // Every load clears the marked flag.
    SetFlag(sfMarked, false);
}

void TSchiene::DropGreyFillSeeds() {
    // Before the fill colour existed, light-grey seeds stood for the band.
    if (!FillPoints) return;
    // The loop walks backwards so FreeItemIdx does not shift items not yet visited.
    for (int i = FillPoints->Count() - 1; i >= 0; --i) {
        const TFuellPunkt* seed = FillPoints->Items(i);
        if (seed && seed->fBrush == TFuellPunkt::kBrushLightGrey) FillPoints->FreeItemIdx(i);
    }
}

// Each state is resolved against this piece and its processed mark reset, and every point loses
// its piece mark.
void TSchiene::FinishReading() {
    TRailObject::FinishReading();
    if (fStates) {
        fStates->ForEach([this](TTrackState& s) {
            s.Resolve(*this);
            s.fProcessed = false;
        });
    }
    fConnections.ForEach([](TAnschlussPunkt& p) { p.fPointFlags &= uint8_t(~TAnschlussPunkt::kMarkPiece); });
    if (IsTrack()) EnsureTrackState();
}

double TSchiene::PointHeight(int i) const {
    if (i < 0 || i >= ConnectionCount()) return 0;
    return Point(i).fHeight;
}

// SnapZero is applied to each end; ends at 10 and 20 give 15.
double TSchiene::GetHeight() const {
    const double h0 = SnapZero(PointHeight(0));
    if (!IsTwoEnded()) return h0;
    return (h0 + SnapZero(PointHeight(1))) / 2;
}

// A two-ended piece leaves its points unchanged. Every other piece sets all its points to the
// height.
void TSchiene::SetHeight(double height) {
    TRailObject::SetHeight(height);
    if (IsTwoEnded()) return;
    fConnections.ForEach([height](TAnschlussPunkt& p) { p.fHeight = height; });
}

// Ballast widens every side by half its width: 40 gives 20, with Top raised and Bottom lowered.
// Points coupled as B reach kCouplingReserve further along their direction, with or without
// labels.
TRect TSchiene::GetMyRect(bool withLabels) {
    TRect r = TRailObject::GetMyRect(withLabels);
    if (withLabels) {
        if (GlobalSettings.ShowHeights())
            fConnections.ForEach([&](const TAnschlussPunkt& p) { UnionRect(r, p.HeightLabelRect()); });
        if (HasTrackFlag(kBallastFlag) && !IsEmptyUnionRect(r)) {
            const int64_t b = fBallastWidth / 2;
            r = {SatAdd(r.Left, -b), SatAdd(r.Top, b), SatAdd(r.Right, b), SatAdd(r.Bottom, -b)};
        }
    }
    fConnections.ForEach([&](const TAnschlussPunkt& p) {
        if (p.fCoupling != kCouplingB) return;
        const TExtPoint a = p.AbsolutePosition();
        WidenByPoint(r, RoundPoint({a.X + kCouplingReserve * std::cos(p.fDirection),
                                    a.Y + kCouplingReserve * std::sin(p.fDirection)}));
    });
    return r;
}

// The range starts at point 0 and is widened by every point and by the shapes, which are measured
// from the rounded piece height. A block track's top rises by 12, with saturation.
void TSchiene::GetHeightRange(int32_t& top, int32_t& bottom) {
    top = bottom = RoundToInt(PointHeight(0));
    fConnections.ForEach([&](const TAnschlussPunkt& p) {
        top = std::max(top, RoundToInt(p.fHeight));
        bottom = std::min(bottom, RoundToInt(p.fHeight));
    });
    if (!Shapes.Empty()) {
        int32_t shapesTop = 0, shapesBottom = 0;
        Shapes.GetZRange(RoundToInt(GetHeight()), shapesTop, shapesBottom);
        top = std::max(top, shapesTop);
        bottom = std::min(bottom, shapesBottom);
    }
    if (IsBlockTrack()) top = SatAdd(top, int64_t(kBlockHeight));
}

bool TSchiene::HasVisibleLabels() const {
    if (TRailObject::HasVisibleLabels()) return true;
    bool shown = false;
    fConnections.ForEach([&](const TAnschlussPunkt& p) { shown = shown || p.fShowHeight; });
    return shown;
}

// Lines of 300 in total with a divisor of 2 give 150; a divisor of 0 or 1 gives 300.
double TSchiene::GetLength() const {
    double sum = 0;
    Lines.ForEach([&](const TGeradeLinie& line) { sum += line.Length(); });
    return fLengthDivisor >= 2 ? sum / fLengthDivisor : sum;
}

void TSchiene::SwapColors() {
    TRailObject::SwapColors();
    fConnections.ForEach([](TAnschlussPunkt& p) { p.fPointColor = SwapBlackWhite(p.fPointColor); });
    fFillColor = SwapBlackWhite(fFillColor);
    fTieColor = SwapBlackWhite(fTieColor);
}

bool TSchiene::IsBlockTrack() const {
    bool coupled = false;
    fConnections.ForEach([&](const TAnschlussPunkt& p) {
        coupled = coupled || p.fCoupling == kCouplingA || p.fCoupling == kCouplingB;
    });
    return coupled;
}

bool TSchiene::BallastShown() const {
    return GlobalSettings.ShowBallast() && HasTrackFlag(kBallastFlag) && fBallastWidth > 0 &&
           GlobalSettings.VisibleLayers().Contains(Layer);
}

bool TSchiene::TiesShown() const { return GlobalSettings.ShowTies() && HasTrackFlag(kTieFlag); }

// A track width of 30 gives 16.5, and 60 gives 33.
double TSchiene::PieceGauge() const { return fGauge > 1 ? fGauge : fTrackWidth / 30 * 16.5; }

}  // namespace tk3d
